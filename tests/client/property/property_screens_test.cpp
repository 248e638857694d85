// The property editor on each of its tabs and the event dialog, kept as PNGs
// under /tmp/kestrelon-shots (or KESTRELON_SCREENSHOT_DIR) to be looked at.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include "client/property/ui/big5_memo.h"
#include "client/property/ui/event_form.h"
#include "client/tables/screenshot.h"
#include "property_form_fixture.h"
#include "shared/ui/big5_line_edit.h"

namespace propertytest {
namespace {

using PropertyScreens = PropertyFormTest;

TEST_F(PropertyScreens, TheEditorOnEachTabAndTheEventDialog) {
  const std::vector<Contact> contacts{{big5("陳先生"), "2345 6789"}, {big5("李小姐"), "9123 4567"}};
  const std::vector<Event> events{event(1700000000, "業主減價至四百五十萬"), event(1690000000, "放盤")};
  const oid_t oid = seedProperty("12", contacts, events);
  auto form = openEditor(oid);
  form->district->setText(QStringLiteral("沙田"));
  form->remark->setPlainText(QStringLiteral("近港鐵站"));
  form->book->setPlainText(QStringLiteral("委託書已簽"));
  form->eventGrid->setCurrentCell(0, 1);
  form->show();
  const char* names[] = {"property-events", "property-sales", "property-rents", "property-mandate"};
  for (int page = 0; page < form->PageControl1->count(); ++page) {
    form->PageControl1->setCurrentIndex(page);
    QApplication::processEvents();
    EXPECT_FALSE(keepScreenshot(*form, names[page]).isEmpty());
  }

  // Without the rights to change the flat or its owner: silver boxes, no mandate tab.
  addEmployee("CLERK", "PW", permLogin);
  auto clerk = openSession("CLERK", "PW");
  ASSERT_TRUE(clerk);
  auto restricted = openEditor(oid, clerk.get());
  restricted->show();
  QApplication::processEvents();
  keepScreenshot(*restricted, "property-restricted");

  TEventForm dialog(nullptr);
  dialog.employee->setText(QStringLiteral("陳大文"));
  dialog.description->setPlainText(QStringLiteral("業主減價至四百五十萬"));
  dialog.show();
  QApplication::processEvents();
  keepScreenshot(dialog, "event-form");
}

}  // namespace
}  // namespace propertytest
