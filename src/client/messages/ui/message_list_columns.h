#pragma once
// The columns of the message list. Its design gives the date and the two
// names 80 pixels each and the text 460, 701 in all: a portrait page. A date
// or a name that does not fit whole at the grid's font widens its column,
// and the text column gives that width up, so the list still prints upright
// and nothing but the (long) message text is ever shortened. A name wider
// than maxNameColumnWidth ends in "…" rather than take the text's room.
class QTableWidget;

enum MessageListColumn { messageOidColumn, messageDateColumn, messageFromColumn, messageToColumn, messageTextColumn };

inline constexpr int maxNameColumnWidth = 160;

// Headers and widths, the date column wide enough for any date.
void setUpMessageListColumns(QTableWidget& grid, int rowHeight);
// After rows were shown, added or changed: the name columns fit their names.
void fitMessageListNames(QTableWidget& grid);
