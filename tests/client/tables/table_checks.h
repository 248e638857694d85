#pragma once
// What the table window tests share: a grid column's texts, and answering
// the next edit dialog by filling it and pressing save.
#include <QStringList>
#include <QTableWidget>

#include <functional>

#include "client/support/client_fixture.h"
#include "client/ui/list_window.h"

inline QStringList gridColumn(const QTableWidget& grid, int column) {
  QStringList texts;
  for (int r = 0; r < grid.rowCount(); ++r) texts.append(cellText(grid, r, column));
  return texts;
}

// The next dialog of the kind gets `input`, then its "儲存 F4" is pressed.
template <class Dialog>
void saveWith(clienttest::ModalScript& modal, const QString& kind, std::function<void(Dialog&)> input) {
  modal.answer(kind, [input](const ModalShown& shown) {
    input(static_cast<Dialog&>(shown.dialog));
    return pressButton(shown, QStringLiteral("儲存 F4"));
  });
}
