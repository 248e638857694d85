// The message list and dialog against the real server, with two employees
// logged in on two connections: sending, reading, answering, changing and
// deleting messages, the online list, the search and the timer's reload.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "client/messages/ui/emp_msg_form.h"
#include "client/messages/ui/emp_msg_list_form.h"
#include "client/staff/ui/employee_list_form.h"
#include "client/support/client_fixture.h"
#include "client/tables/screenshot.h"
#include "client/tables/typing.h"
#include "platform/big5.h"
#include "shared/ui/big5_line_edit.h"
#include "shared/ui/big5_text.h"

namespace {

using clienttest::ClientWindowTest;

TEmpMsgForm& messageOf(const ModalShown& shown) { return static_cast<TEmpMsgForm&>(shown.dialog); }

enum Column { oidColumn, dateColumn, fromColumn, toColumn, textColumn };

class MessageWindows : public ClientWindowTest {
 protected:
  void SetUp() override {
    ClientWindowTest::SetUp();
    amyOid = addEmployee("AMY", "PW", permLogin, big5("陳小美"));
    // Messages count as new when they are later than this, by whole seconds.
    stored().change<Employee>(amyOid, [](Employee& e) { e.messageDate = dbDateTime(e.messageDate.stamp - 60); });
    amy = openSession("AMY", "PW");
    ASSERT_TRUE(amy);
  }

  // A message stored as if sent now by `from` to `to` (0: everybody).
  oid_t sendAs(ClientSession& from, oid_t to, const std::string& text) {
    EmpMsg message;
    message.from = dbReference<Employee>(from.currentEmployee.oid);
    message.to = dbReference<Employee>(to);
    message.message = big5(text);
    const RequestStatus sent = from.insert(message);
    EXPECT_TRUE(sent.isNewOid());
    return sent.code;
  }

  static QStringList column(const QTableWidget& grid, int column) {
    QStringList texts;
    for (int row = 0; row < grid.rowCount(); ++row) texts << grid.item(row, column)->text();
    return texts;
  }
  static int rowOf(const QTableWidget& grid, oid_t oid) {
    for (int row = 0; row < grid.rowCount(); ++row)
      if (grid.item(row, 0)->text().toInt() == static_cast<int>(oid)) return row;
    return -1;
  }

  oid_t amyOid = 0;
  std::unique_ptr<ClientSession> amy;
};

// The agent picks the addressee with the keyboard and types the message
// straight away.
TEST_F(MessageWindows, EnterChoosesTheAddresseeAndTheMessageTakesTheTyping) {
  TEmpMsgListForm adminList(nullptr, session());
  adminList.show();
  modal().answer("TEmpMsgForm", [](const ModalShown& shown) {
    TEmpMsgForm& form = messageOf(shown);
    click(form.searchButton);  // the picker, answered below
    EXPECT_EQ(form.to->text(), QStringLiteral("陳小美"));
    EXPECT_EQ(form.focusWidget(), form.message);
    typeText(form.focusWidget(), QStringLiteral("開會"));
    EXPECT_EQ(form.message->toPlainText(), QStringLiteral("開會"));
    keepScreenshot(form, QStringLiteral("message-addressee-picked"));
    return pressButton(shown, QStringLiteral("儲存 F4"));
  });
  modal().answer("TEmployeeListForm", [](const ModalShown& shown) {
    auto& picker = static_cast<TEmployeeListForm&>(shown.dialog);
    for (int row = 0; row < picker.grid->rowCount(); ++row)
      if (picker.grid->item(row, 1)->text() == QStringLiteral("AMY")) picker.grid->selectRow(row);
    keepScreenshot(picker, QStringLiteral("message-employee-picker"));
    QTest::keyClick(picker.grid, Qt::Key_Return);
    return picker.result();
  });
  trigger(adminList.insertAction);
  ASSERT_EQ(adminList.grid->rowCount(), 1);
  const EmpMsg sent = stored().get<EmpMsg>(adminList.grid->item(0, oidColumn)->text().toInt());
  EXPECT_EQ(sent.to.getOid(), amyOid);
  EXPECT_EQ(sent.message, big5("開會"));
}

// Esc in the picker leaves the addressee as it was; the typing still goes to
// the message.
TEST_F(MessageWindows, ThePickerClosedWithoutAChoiceKeepsTheAddressee) {
  TEmpMsgForm form(nullptr, session());
  modal().answer("TEmployeeListForm", [](const ModalShown& shown) {
    auto& picker = static_cast<TEmployeeListForm&>(shown.dialog);
    QTest::keyClick(picker.grid, Qt::Key_Escape);
    return picker.result();
  });
  form.show();
  click(form.searchButton);
  EXPECT_EQ(form.to->text(), QStringLiteral("所有"));
  EXPECT_EQ(form.focusWidget(), form.message);
}

TEST_F(MessageWindows, AMessageToAnotherReachesTheirListAndIsAnswered) {
  TEmpMsgListForm adminList(nullptr, session());
  adminList.show();
  EXPECT_EQ(column(*adminList.online, 1), QStringList{QStringLiteral("陳小美")});  // not the user itself

  modal().answer("TEmpMsgForm", [](const ModalShown& shown) {
    TEmpMsgForm& form = messageOf(shown);
    EXPECT_EQ(form.from->text(), QStringLiteral("Adminstrator"));
    EXPECT_EQ(form.to->text(), QStringLiteral("所有"));
    EXPECT_TRUE(form.searchButton->isVisible());
    EXPECT_EQ(form.cancelButton->text(), QStringLiteral("退出"));
    form.searchButton->click();  // the picker, answered below
    EXPECT_EQ(form.to->text(), QStringLiteral("陳小美"));
    form.message->setPlainText(QStringLiteral("午飯?\n十二點半"));
    keepScreenshot(form, QStringLiteral("message-compose"));
    return pressButton(shown, QStringLiteral("儲存 F4"));
  });
  modal().answer("TEmployeeListForm", [](const ModalShown& shown) {
    auto& picker = static_cast<TEmployeeListForm&>(shown.dialog);
    EXPECT_TRUE(picker.actionPanel->isHidden());
    for (int row = 0; row < picker.grid->rowCount(); ++row)
      if (picker.grid->item(row, 1)->text() == QStringLiteral("AMY")) picker.grid->selectRow(row);
    emit picker.grid->cellDoubleClicked(picker.grid->currentRow(), 2);
    return picker.result();
  });
  trigger(adminList.insertAction);
  ASSERT_EQ(adminList.grid->rowCount(), 1);
  EXPECT_EQ(adminList.grid->item(0, toColumn)->text(), QStringLiteral("陳小美"));
  // The new row holds the whole text; rows the server lists, its first line.
  EXPECT_EQ(adminList.grid->item(0, textColumn)->text(), QStringLiteral("午飯?\n十二點半"));
  const oid_t sent = adminList.grid->item(0, oidColumn)->text().toInt();
  const EmpMsg stored1 = stored().get<EmpMsg>(sent);
  EXPECT_EQ(stored1.to.getOid(), amyOid);
  EXPECT_EQ(stored1.message, big5("午飯?\r\n十二點半"));

  // Amy is told, and her list shows the first line only.
  EXPECT_EQ(amy->checkMessages(), 1);
  TEmpMsgListForm amyList(nullptr, *amy);
  amyList.show();
  EXPECT_EQ(amy->checkMessages(), 0);  // listing marks them seen
  ASSERT_EQ(amyList.grid->rowCount(), 1);
  EXPECT_EQ(amyList.grid->item(0, fromColumn)->text(), QStringLiteral("Adminstrator"));
  EXPECT_EQ(amyList.grid->item(0, textColumn)->text(), QStringLiteral("午飯?"));
  // Everybody logged in but Amy herself (the administrator is on twice).
  EXPECT_FALSE(column(*amyList.online, 1).contains(QStringLiteral("陳小美")));
  EXPECT_TRUE(column(*amyList.online, 1).contains(QStringLiteral("Adminstrator")));
  keepScreenshot(amyList, QStringLiteral("message-list"));

  // She reads the whole text, then answers.
  amyList.grid->selectRow(0);
  modal().answer("TEmpMsgForm", [](const ModalShown& shown) {
    TEmpMsgForm& form = messageOf(shown);
    EXPECT_EQ(form.message->toPlainText(), QStringLiteral("午飯?\n十二點半"));
    EXPECT_TRUE(form.message->isReadOnly());
    EXPECT_FALSE(form.saveButton->isVisible());
    EXPECT_FALSE(form.searchButton->isVisible());
    keepScreenshot(form, QStringLiteral("message-read"));
    return pressButton(shown, QStringLiteral("回覆"));
  });
  QString answer;
  modal().answer("TEmpMsgForm", [&](const ModalShown& shown) {
    TEmpMsgForm& form = messageOf(shown);
    EXPECT_EQ(form.from->text(), QStringLiteral("陳小美"));
    EXPECT_EQ(form.to->text(), QStringLiteral("Adminstrator"));
    EXPECT_EQ(form.message->textCursor().position(), 0);
    EXPECT_FALSE(form.message->textCursor().hasSelection());
    typeText(form.message, QStringLiteral("好"));
    answer = form.message->toPlainText();
    return pressButton(shown, QStringLiteral("儲存 F4"));
  });
  trigger(amyList.updateAction);
  EXPECT_EQ(answer, QStringLiteral("好\n------------------------------\n回覆 Adminstrator 以下的信息:\n午飯?\n十二點半"));
  ASSERT_EQ(amyList.grid->rowCount(), 2);
  EXPECT_EQ(amyList.grid->item(0, toColumn)->text(), QStringLiteral("Adminstrator"));
  EXPECT_EQ(amyList.grid->item(0, textColumn)->text(), answer);
  const EmpMsg reply = stored().get<EmpMsg>(amyList.grid->item(0, oidColumn)->text().toInt());
  EXPECT_EQ(reply.from.getOid(), amyOid);
  EXPECT_EQ(reply.to.getOid(), server().adminOid());
}

// The boxes above the text are read-only: what the user types as a dialog
// opens goes into the text, when writing, reading and answering; Tab leaves
// the text for the buttons, and Enter presses the button tabbed to.
TEST_F(MessageWindows, TheCursorStartsInTheTextAndTheKeysMoveOnToTheButtons) {
  TEmpMsgListForm list(nullptr, session());
  list.show();
  const auto typeWhereTheCursorIs = [](const ModalShown& shown, const QString& text) {
    EXPECT_EQ(shown.dialog.focusWidget(), messageOf(shown).message);
    typeText(shown.dialog.focusWidget(), text);
  };
  modal().answer("TEmpMsgForm", [&](const ModalShown& shown) {
    typeWhereTheCursorIs(shown, QStringLiteral("New"));
    QTest::keyClick(shown.dialog.focusWidget(), Qt::Key_Tab);
    EXPECT_NE(shown.dialog.focusWidget(), messageOf(shown).message);
    return pressButton(shown, QStringLiteral("儲存 F4"));
  });
  trigger(list.insertAction);
  ASSERT_EQ(list.grid->rowCount(), 1);
  EXPECT_EQ(stored().get<EmpMsg>(list.grid->item(0, oidColumn)->text().toInt()).message, "New");

  const oid_t amys = sendAs(*amy, server().adminOid(), "Lunch?");
  list.queryMessages();
  list.grid->selectRow(rowOf(*list.grid, amys));
  modal().answer("TEmpMsgForm", [](const ModalShown& shown) {
    EXPECT_EQ(shown.dialog.focusWidget(), messageOf(shown).message) << "reading";
    // Tabbed to 回覆, which has no key of its own, Enter presses it.
    messageOf(shown).replyButton->setFocus();
    QTest::keyClick(messageOf(shown).replyButton, Qt::Key_Return);
    return shown.dialog.result();
  });
  modal().answer("TEmpMsgForm", [&](const ModalShown& shown) {
    typeWhereTheCursorIs(shown, QStringLiteral("OK"));
    return pressButton(shown, QStringLiteral("儲存 F4"));
  });
  trigger(list.updateAction);
  ASSERT_EQ(list.grid->rowCount(), 3);
  EXPECT_TRUE(list.grid->item(0, textColumn)->text().startsWith(QStringLiteral("OK\n------------------------------\n")));
}

TEST_F(MessageWindows, OwnMessagesChangeAndDeleteAnothersOnlyRead) {
  const oid_t mine = sendAs(session(), 0, "大家好");
  const oid_t hers = sendAs(*amy, 0, "Amy 的信息");
  TEmpMsgListForm list(nullptr, session());
  list.show();
  ASSERT_EQ(list.grid->rowCount(), 2);
  EXPECT_EQ(column(*list.grid, toColumn), (QStringList{QStringLiteral("所有"), QStringLiteral("所有")}));

  list.grid->selectRow(rowOf(*list.grid, mine));
  modal().answer("TEmpMsgForm", [](const ModalShown& shown) {
    TEmpMsgForm& form = messageOf(shown);
    EXPECT_TRUE(form.saveButton->isVisible());
    EXPECT_TRUE(form.searchButton->isVisible());
    EXPECT_FALSE(form.replyButton->isVisible());
    form.message->setPlainText(QStringLiteral("大家早\n九點開會"));
    return pressButton(shown, QStringLiteral("儲存 F4"));
  });
  trigger(list.updateAction);
  EXPECT_EQ(stored().get<EmpMsg>(mine).message, big5("大家早\r\n九點開會"));
  EXPECT_EQ(list.grid->item(rowOf(*list.grid, mine), textColumn)->text(), QStringLiteral("大家早\n九點開會"));

  // Amy's message opens read-only; its delete is refused by the server.
  list.grid->selectRow(rowOf(*list.grid, hers));
  modal().answer("TEmpMsgForm", [](const ModalShown& shown) {
    EXPECT_FALSE(messageOf(shown).saveButton->isVisible());
    EXPECT_TRUE(messageOf(shown).replyButton->isVisible());
    return pressButton(shown, QStringLiteral("退出"));
  });
  trigger(list.updateAction);
  list.grid->selectRow(rowOf(*list.grid, hers));
  modal().answer("TYesNoForm", [](const ModalShown& shown) {
    EXPECT_EQ(shown.text, QStringLiteral("刪除給予 '所有' 的信息嗎?"));
    return 1;
  });
  trigger(list.deleteAction);
  EXPECT_EQ(modal().texts().back(), QStringLiteral("無法刪除給予 '所有' 的信息"));
  EXPECT_TRUE(stored().exists<EmpMsg>(hers));

  list.grid->selectRow(rowOf(*list.grid, mine));
  modal().result("TYesNoForm", 1);
  trigger(list.deleteAction);
  EXPECT_FALSE(stored().exists<EmpMsg>(mine));
  EXPECT_EQ(column(*list.grid, oidColumn), QStringList{QString::number(hers)});

  trigger(list.deleteAction);  // the reload left nothing selected
  EXPECT_EQ(modal().texts().back(), QStringLiteral("請先選擇資料."));
}

TEST_F(MessageWindows, ADeleteConfirmedWhileTheTimerReordersRowsRemovesTheChosenMessage) {
  const oid_t first = sendAs(session(), amyOid, "first");
  const oid_t second = sendAs(session(), amyOid, "second");
  TEmpMsgListForm list(nullptr, session());
  list.show();
  const int chosen = rowOf(*list.grid, first);
  list.grid->selectRow(chosen);
  modal().answer("TYesNoForm", [&](const ModalShown&) {
    // While the question shows, Amy writes and the timer reloads the list:
    // a new message now stands at the top and the rows move down.
    sendAs(*amy, server().adminOid(), "meanwhile");
    list.timerRefresh();
    EXPECT_NE(rowOf(*list.grid, first), chosen);
    return 1;
  });
  trigger(list.deleteAction);
  EXPECT_FALSE(stored().exists<EmpMsg>(first));
  EXPECT_TRUE(stored().exists<EmpMsg>(second));
  EXPECT_EQ(list.grid->rowCount(), 2);
}

TEST_F(MessageWindows, AChangeLandsOnItsRowAfterTheTimerRebuiltTheGrid) {
  const oid_t mine = sendAs(session(), amyOid, "old text");
  TEmpMsgListForm list(nullptr, session());
  list.show();
  list.grid->selectRow(rowOf(*list.grid, mine));
  modal().answer("TEmpMsgForm", [&](const ModalShown& shown) {
    sendAs(*amy, server().adminOid(), "meanwhile");
    list.timerRefresh();
    messageOf(shown).message->setPlainText(QStringLiteral("new text"));
    return pressButton(shown, QStringLiteral("儲存 F4"));
  });
  trigger(list.updateAction);
  EXPECT_EQ(list.grid->item(rowOf(*list.grid, mine), textColumn)->text(), QStringLiteral("new text"));
  EXPECT_EQ(column(*list.grid, textColumn).count(QStringLiteral("new text")), 1);
}

TEST_F(MessageWindows, OnlyOwnLeavesOutMessagesToEverybody) {
  sendAs(*amy, 0, "to all");
  sendAs(*amy, server().adminOid(), "to admin");
  TEmpMsgListForm list(nullptr, session());
  list.show();
  EXPECT_EQ(list.grid->rowCount(), 2);
  list.ownMsg->click();
  EXPECT_EQ(column(*list.grid, textColumn), QStringList{QStringLiteral("to admin")});
  EXPECT_EQ(list.totalRecord->text(), QStringLiteral("總數: 1"));
}

TEST_F(MessageWindows, SearchTextIsOnePatternAndANewTextStartsAtTheFirstPage) {
  for (int i = 0; i < 40; ++i) sendAs(*amy, 0, "note " + std::to_string(i));
  sendAs(*amy, 0, "O'Neil called");
  sendAs(*amy, 0, "' or message like '");
  TEmpMsgListForm list(nullptr, session());
  list.show();
  EXPECT_EQ(list.totalRecord->text(), QStringLiteral("總數: 42"));
  EXPECT_EQ(list.displayRecord->text(), QStringLiteral("顯示: 1-32"));
  click(list.nextButton);
  EXPECT_EQ(list.displayRecord->text(), QStringLiteral("顯示: 33-42"));
  EXPECT_FALSE(list.nextButton->isEnabled());

  typeText(list.message, QStringLiteral("O'Neil"));
  emit list.message->returnPressed();
  EXPECT_EQ(column(*list.grid, textColumn), QStringList{QStringLiteral("O'Neil called")});
  EXPECT_EQ(list.paging().offset(), 0);
  EXPECT_TRUE(list.message->text().isEmpty());
  // The filter stays for the timer's reloads.
  list.timerRefresh();
  EXPECT_EQ(list.grid->rowCount(), 1);

  typeText(list.message, QStringLiteral("' or message like '"));
  click(list.searchButton);
  EXPECT_EQ(column(*list.grid, textColumn), QStringList{QStringLiteral("' or message like '")});
  EXPECT_EQ(modal().shown.size(), 0u);
}

TEST_F(MessageWindows, TheTimersReloadShowsAMessageThatArrivedAfterTheRangesEnd) {
  TEmpMsgListForm list(nullptr, session());
  list.show();
  // As if the list had been opened yesterday: its range ends last midnight.
  list.toDate->setDateTime(QDateTime(QDate::currentDate().addDays(-1), QTime(23, 59, 59)));
  sendAs(*amy, server().adminOid(), "after midnight");
  list.timerRefresh();
  EXPECT_EQ(column(*list.grid, textColumn), QStringList{QStringLiteral("after midnight")});
  EXPECT_GE(list.toDate->dateTime(), QDateTime::currentDateTime());
}

// A year typed past what a stored date can hold is refused by the picker:
// the range keeps ends the server understands, and today's message stays.
TEST_F(MessageWindows, AFarYearTypedIntoTheRangeKeepsTheListFindingToday) {
  sendAs(*amy, server().adminOid(), "today");
  TEmpMsgListForm list(nullptr, session());
  list.show();
  const std::pair<QDateTimeEdit*, const char*> cases[] = {{list.fromDate, "1960"}, {list.toDate, "2050"}};
  for (const auto& [end, year] : cases) {
    end->setFocus();
    end->setSelectedSection(QDateTimeEdit::YearSection);
    QTest::keyClicks(end, year);
    QTest::keyClick(end, Qt::Key_Tab);
    click(list.searchButton);
    EXPECT_EQ(column(*list.grid, textColumn), QStringList{QStringLiteral("today")})
        << year << " typed, the range shows " << end->text().toStdString();
  }
}

// A message with a character Big5 lacks is refused with a box and kept in
// the dialog to be mended; a message of 100,000 characters with quotes, %
// and _ is sent and stored whole, and its new list row holds it whole.
TEST_F(MessageWindows, ALongMessageIsStoredWholeAndOneWithoutBig5FormIsKeptToMend) {
  QString text = QStringLiteral(" 'O\"Neil' 100% a_b ");
  for (int line = 0; text.size() < 100000; ++line) text += QStringLiteral("\n第%1行 'x' %_").arg(line);
  TEmpMsgListForm list(nullptr, session());
  list.show();
  modal().answer("TEmpMsgForm", [&](const ModalShown& shown) {
    TEmpMsgForm& form = messageOf(shown);
    form.message->setPlainText(text + QStringLiteral("😀"));
    EXPECT_NE(pressButton(shown, QStringLiteral("儲存 F4")), 1);
    EXPECT_EQ(modal().texts().back(), QStringLiteral("信息有不能儲存的字."));
    EXPECT_TRUE(form.message->toPlainText() == text + QStringLiteral("😀"));
    form.message->setPlainText(text);
    return pressButton(shown, QStringLiteral("儲存 F4"));
  });
  trigger(list.insertAction);
  ASSERT_EQ(list.grid->rowCount(), 1);
  EXPECT_TRUE(list.grid->item(0, textColumn)->text() == text);
  QString sentText = text;
  sentText.replace(u'\n', QStringLiteral("\r\n"));
  const EmpMsg sent = stored().get<EmpMsg>(list.grid->item(0, oidColumn)->text().toInt());
  EXPECT_TRUE(sent.message == toBig5(sentText).value());
}

// A search text far longer than any message is a search all the same: it
// finds nothing, quietly, and the next search works.
TEST_F(MessageWindows, AVeryLongSearchTextFindsNothingAndTheNextSearchWorks) {
  sendAs(*amy, server().adminOid(), "short");
  TEmpMsgListForm list(nullptr, session());
  list.show();
  for (const QString& text : {QString(3000, QChar(u'x')), QString(1500, QChar(u'\u6771'))}) {
    list.message->setText(text);
    click(list.searchButton);
    EXPECT_EQ(list.grid->rowCount(), 0);
    EXPECT_EQ(list.totalRecord->text(), QStringLiteral("總數: 0"));
  }
  list.message->setText(QStringLiteral("sho"));
  click(list.searchButton);
  EXPECT_EQ(column(*list.grid, textColumn), QStringList{QStringLiteral("short")});
  EXPECT_EQ(modal().shown.size(), 0u) << modal().texts().join(u'|').toStdString();
}

TEST_F(MessageWindows, AnEmptyMessageIsRefusedAndViewingNeedsARow) {
  TEmpMsgListForm list(nullptr, session());
  list.show();
  modal().answer("TEmpMsgForm", [](const ModalShown& shown) {
    messageOf(shown).message->setPlainText(QStringLiteral("  \n "));
    return pressButton(shown, QStringLiteral("儲存 F4"));
  });
  trigger(list.insertAction);
  EXPECT_EQ(modal().texts().back(), QStringLiteral("請輸入信息."));
  EXPECT_EQ(stored().count<EmpMsg>(), 0);
  EXPECT_EQ(list.grid->rowCount(), 0);

  list.grid->clearSelection();
  trigger(list.updateAction);
  EXPECT_EQ(modal().texts().back(), QStringLiteral("請先選擇資料."));
}

TEST_F(MessageWindows, TheOnlineListStartsAMessageToThatEmployee) {
  TEmpMsgListForm list(nullptr, session());
  list.show();
  ASSERT_EQ(list.online->rowCount(), 1);
  modal().answer("TEmpMsgForm", [](const ModalShown& shown) {
    EXPECT_EQ(messageOf(shown).to->text(), QStringLiteral("陳小美"));
    messageOf(shown).message->setPlainText(QStringLiteral("hi"));
    return pressButton(shown, QStringLiteral("儲存 F4"));
  });
  emit list.online->cellDoubleClicked(0, 1);
  ASSERT_EQ(stored().count<EmpMsg>(), 1);
  EXPECT_EQ(list.grid->item(0, toColumn)->text(), QStringLiteral("陳小美"));
  EXPECT_EQ(amy->checkMessages(), 1);
}

TEST_F(MessageWindows, AMessageToEverybodyAndARefusedSendOfferedAgain) {
  TEmpMsgListForm list(nullptr, session());
  list.show();
  modal().answer("TEmpMsgForm", [](const ModalShown& shown) {
    messageOf(shown).message->setPlainText(QStringLiteral("明天放假"));
    return pressButton(shown, QStringLiteral("儲存 F4"));
  });
  trigger(list.insertAction);
  ASSERT_EQ(list.grid->rowCount(), 1);
  EXPECT_EQ(list.grid->item(0, toColumn)->text(), QStringLiteral("所有"));
  EXPECT_EQ(stored().get<EmpMsg>(list.grid->item(0, oidColumn)->text().toInt()).to.getOid(), 0);
  EXPECT_EQ(amy->checkMessages(), 1);

  // With the link gone the send is refused and the dialog comes back with
  // the text as typed; giving up sends nothing.
  server().stopServing();  // the link is gone and cannot be made again
  modal().answer("TEmpMsgForm", [](const ModalShown& shown) {
    messageOf(shown).message->setPlainText(QStringLiteral("再說一次"));
    return pressButton(shown, QStringLiteral("儲存 F4"));
  });
  QString offeredAgain;
  modal().answer("TEmpMsgForm", [&](const ModalShown& shown) {
    offeredAgain = messageOf(shown).message->toPlainText();
    return pressButton(shown, QStringLiteral("退出"));
  });
  trigger(list.insertAction);
  EXPECT_EQ(modal().count(QStringLiteral("無法加入.")), 1);
  EXPECT_EQ(offeredAgain, QStringLiteral("再說一次"));
  EXPECT_EQ(list.grid->rowCount(), 1);
  EXPECT_EQ(stored().count<EmpMsg>(), 1);

  // A reload without a link keeps what the list shows.
  list.timerRefresh();
  EXPECT_EQ(list.grid->rowCount(), 1);
}

}  // namespace
