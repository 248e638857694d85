#include "client/tables/ui/lookup_filter.h"

#include <QComboBox>
#include <QSignalBlocker>

#include "client/tables/grid_rows.h"
#include "client/tables/lookup_requests.h"
#include "platform/big5.h"

void fillLookupFilter(ClientSession& session, LookupTable table, QComboBox& list, std::vector<int32_t>& refs) {
  const QSignalBlocker quiet(&list);
  list.clear();
  refs.clear();
  list.addItem(QStringLiteral("所有"));
  if (const auto rows = listLookupRows(session, table)) {
    for (const LookupListRow& row : *rows) {
      refs.push_back(oidOfText(row.oid));
      list.addItem(QString::fromStdString(big5ToUtf8(row.name)));
    }
  }
  list.setCurrentIndex(0);
}

int32_t chosenRef(const QComboBox& list, const std::vector<int32_t>& refs) {
  const int item = list.currentIndex();
  return item > 0 && item <= static_cast<int>(refs.size()) ? refs[static_cast<std::size_t>(item - 1)] : 0;
}
