// The main window's side of messages: a message from another employee is
// announced, 員工信息 opens the list, and the timer reloads the open list.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTableWidget>

#include "client/main/main_window_fixture.h"
#include "client/messages/ui/emp_msg_list_form.h"
#include "client/tables/screenshot.h"
#include "platform/big5.h"

namespace {

class MainWindowMessages : public clienttest::MainWindowTest {
 protected:
  void sendToAmy(const char* text) {
    EmpMsg message;
    message.from = dbReference<Employee>(session().currentEmployee.oid);
    message.to = dbReference<Employee>(amy);
    message.message = big5(text);
    ASSERT_TRUE(session().insert(message).isNewOid());
  }
  oid_t amy = 0;
};

TEST_F(MainWindowMessages, AnnouncedThenListedAndReloadedWhileOpen) {
  amy = addEmployee("AMY", "PW", permLogin, big5("陳小美"));
  // Messages count as new when later than this, by whole seconds.
  stored().change<Employee>(amy, [](Employee& e) { e.messageDate = dbDateTime(e.messageDate.stamp - 60); });
  auto form = loggedInForm(QStringLiteral("AMY"), QStringLiteral("PW"));
  sendToAmy("午飯?");
  form->Timer1Timer();
  EXPECT_EQ(modal().count(QStringLiteral("你有 1 個新信息.")), 1);

  modal().answer("TEmpMsgListForm", [&](const ModalShown& shown) {
    auto& list = static_cast<TEmpMsgListForm&>(shown.dialog);
    EXPECT_EQ(form->empMsgListForm, &list);
    EXPECT_EQ(form->Timer1.interval(), TMainForm::messageListInterval);
    EXPECT_EQ(list.grid->rowCount(), 1);
    // Another message while the list is open: the next tick reloads it.
    stored().change<Employee>(amy, [](Employee& e) { e.messageDate = dbDateTime(e.messageDate.stamp - 60); });
    sendToAmy("十二點半");
    form->Timer1Timer();
    EXPECT_EQ(list.grid->rowCount(), 2);
    return 2;
  });
  click(form->empMsgButton);
  EXPECT_EQ(form->empMsgListForm, nullptr);
  EXPECT_EQ(form->Timer1.interval(), TMainForm::normalInterval);
  EXPECT_EQ(modal().count(QStringLiteral("你有 1 個新信息.")), 1);  // the reload announced nothing
}

}  // namespace
