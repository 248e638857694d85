/*
 * Turns a lookup table into a filter combo. fetchLookupChoices reads the rows, setLookupFilter
 * puts "所有" before them, and chosenRef maps the chosen item back to its row, offset by one for
 * "所有".
 */
#include "client/tables/ui/lookup_filter.h"

#include <QComboBox>
#include <QSignalBlocker>

#include "client/tables/grid_rows.h"
#include "client/tables/lookup_requests.h"
#include "platform/big5.h"

LookupChoices fetchLookupChoices(ClientSession& session, LookupTable table) {
  LookupChoices choices;
  if (const auto rows = listLookupRows(session, table)) {
    for (const LookupListRow& row : *rows) {
      choices.rows.push_back(oidOfText(row.oid));
      // Names arrive in Big5 and are converted to UTF-8 for the combo.
      choices.names.append(QString::fromStdString(big5ToUtf8(row.name)));
    }
  }
  return choices;
}

void setLookupFilter(const LookupChoices& choices, QComboBox& list, std::vector<int32_t>& refs) {
  // Blocks the combo's signals while it is cleared and refilled, so filling it triggers nothing
  // connected to them.
  const QSignalBlocker quiet(&list);
  list.clear();
  list.addItem(QStringLiteral("所有"));
  list.addItems(choices.names);
  refs = choices.rows;
  list.setCurrentIndex(0);
}

void fillLookupFilter(ClientSession& session, LookupTable table, QComboBox& list, std::vector<int32_t>& refs) {
  setLookupFilter(fetchLookupChoices(session, table), list, refs);
}

int32_t chosenRef(const QComboBox& list, const std::vector<int32_t>& refs) {
  const int item = list.currentIndex();
  // Items 0 and -1 give 0; item 3 reads refs[2].
  return item > 0 && item <= static_cast<int>(refs.size()) ? refs[static_cast<std::size_t>(item - 1)] : 0;
}
