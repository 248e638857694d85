// Printing a message and the message list through the preview into PDF
// files, read back as another program would.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFontMetrics>
#include <QFileDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

#include "client/messages/ui/emp_msg_form.h"
#include "client/messages/ui/emp_msg_list_form.h"
#include "client/print/read_back.h"
#include "client/print/ui/print_preview_form.h"
#include "client/support/client_fixture.h"
#include "client/tables/screenshot.h"
#include "platform/big5.h"

namespace {

// printNextPreviewTo queues two answers keyed by class name. One is for the preview and one is for
// the file dialog that printing to PDF shows, so a test calls it just before the action that opens
// the preview.
class MessagePrinting : public clienttest::ClientWindowTest {
 protected:
  // Answers the next preview by printing it into `pdf`.
  void printNextPreviewTo(const QString& pdf) {
    // Chooses the PDF printer by its name and clicks print inside the preview's answer. The file
    // dialog is therefore answered while this one is still running, and 2 is the result recorded
    // for the preview.
    modal().answer("TPrintPreviewForm", [](const ModalShown& shown) {
      auto& preview = static_cast<TPrintPreviewForm&>(shown.dialog);
      preview.printer->setCurrentText(TPrintPreviewForm::pdfPrinterName());
      preview.printButton->click();
      return 2;
    });
    // `pdf` is captured by value because the answer runs after this function has returned.
    // Accepting the dialog with that file chosen sends the PDF there.
    modal().answer("QFileDialog", [pdf](const ModalShown& shown) {
      qobject_cast<QFileDialog*>(&shown.dialog)->selectFile(pdf);
      return static_cast<int>(QDialog::Accepted);
    });
  }
  // Each PDF is written into the test's working folder under the given name.
  QString pdfPath(const char* name) { return QString::fromStdString((workingFolder() / name).string()); }
};

TEST_F(MessagePrinting, TheListAndAMessagePrintToPdf) {
  // Set before printing so it should appear as the page heading. The list check below looks for it
  // first.
  session().printHeading = big5("海景地產代理");
  EmpMsg message;
  message.from = dbReference<Employee>(session().currentEmployee.oid);
  message.message = big5("明天十點開會\r\n請準時");
  ASSERT_TRUE(session().insert(message).isNewOid());

  TEmpMsgListForm list(nullptr, session());
  list.show();
  ASSERT_EQ(list.grid->rowCount(), 1);
  printNextPreviewTo(pdfPath("list.pdf"));
  list.printAction->trigger();
  const QString listText = pdfText(pdfPath("list.pdf"));
  // The expected texts are the heading, the list's title, the column labels and values, and the
  // message's first line, each converted from UTF-8 before the search.
  for (const char* expected : {"海景地產代理", "信息列表", "由員工", "Adminstrator", "所有", "明天十點開會"})
    EXPECT_TRUE(listText.contains(QString::fromUtf8(expected))) << expected << "\n" << listText.toStdString();

  list.grid->selectRow(0);
  // The message dialog is opened by the update action on the selected row. Its answer registers
  // the two print answers just before triggering print, so they serve this preview and not the
  // list's.
  modal().answer("TEmpMsgForm", [&](const ModalShown& shown) {
    printNextPreviewTo(pdfPath("message.pdf"));
    static_cast<TEmpMsgForm&>(shown.dialog).printAction->trigger();
    return 2;
  });
  list.updateAction->trigger();
  const QString messageText = pdfText(pdfPath("message.pdf"));
  for (const char* expected : {"員工信息", "由員工:", "Adminstrator", "所有", "明天十點開會", "請準時"})
    EXPECT_TRUE(messageText.contains(QString::fromUtf8(expected))) << expected << "\n" << messageText.toStdString();
}

// The list prints upright (its columns add up to a portrait page's width),
// while its dates and names show whole in their columns at the grid's font.
TEST_F(MessagePrinting, TheListPrintsUprightWithItsDatesAndNamesWhole) {
  const oid_t clerk = addEmployee("CLERK", "PW", permLogin, big5("歐陽志明"));
  // One message goes to everybody (oid 0) and one to the clerk. The addressee column then holds
  // both 所有 and a four-character name to be measured.
  for (const oid_t to : {oid_t{0}, clerk}) {
    EmpMsg message;
    message.from = dbReference<Employee>(session().currentEmployee.oid);  // "Adminstrator"
    message.to = dbReference<Employee>(to);
    message.message = big5("明天十點開會");
    ASSERT_TRUE(session().insert(message).isNewOid());
  }
  TEmpMsgListForm list(nullptr, session());
  list.show();
  ASSERT_EQ(list.grid->rowCount(), 2);
  keepScreenshot(list, QStringLiteral("message-list-names"));
  const QFontMetrics metrics(list.grid->font());
  int total = 0;
  for (int column = 0; column < list.grid->columnCount(); ++column) total += list.grid->columnWidth(column);
  // The grid's columns, hidden or not, must add up to no more than 701 pixels.
  EXPECT_LE(total, 701);
  for (const int column : {1, 2, 3}) {
    for (int row = 0; row < list.grid->rowCount(); ++row) {
      const QString text = list.grid->item(row, column)->text();
      const QRect cell = list.grid->visualRect(list.grid->model()->index(row, column));
      // The text's advance in the grid's font must leave 6 pixels spare. A 100-pixel cell allows
      // text up to 94 pixels wide.
      EXPECT_LE(metrics.horizontalAdvance(text), cell.width() - 6) << text.toStdString() << " in column " << column;
    }
  }
  // This answer only checks the page's orientation and prints nothing. allAnswered then confirms
  // the preview really opened.
  modal().answer("TPrintPreviewForm", [](const ModalShown& shown) {
    EXPECT_EQ(static_cast<TPrintPreviewForm&>(shown.dialog).paper().orientation, QPageLayout::Portrait);
    return 2;
  });
  list.printAction->trigger();
  EXPECT_TRUE(modal().allAnswered());
}

// A message of 100,000 characters, in long lines and short ones, prints
// whole: its lines run on over as many pages as they need, the last included.
TEST_F(MessagePrinting, AVeryLongMessagePrintsWholeOverFurtherPages) {
  std::string text;
  // Lines are added until the text passes 200,000 bytes. Every 50th line, e.g. LINE50, carries
  // 2,000 w's, and the rest carry the two Big5 characters.
  for (int line = 1; text.size() < 200000; ++line)
    text += "LINE" + std::to_string(line) + (line % 50 == 0 ? std::string(2000, 'w') : big5("第行")) + "\r\n";
  // Ends without a line break, so the last line is the marker itself.
  text += "THE END";
  EmpMsg message;
  message.from = dbReference<Employee>(session().currentEmployee.oid);
  message.message = text;
  ASSERT_TRUE(session().insert(message).isNewOid());

  TEmpMsgListForm list(nullptr, session());
  list.show();
  list.grid->selectRow(0);
  modal().answer("TEmpMsgForm", [&](const ModalShown& shown) {
    printNextPreviewTo(pdfPath("long.pdf"));
    static_cast<TEmpMsgForm&>(shown.dialog).printAction->trigger();
    return 2;
  });
  list.updateAction->trigger();
  // A count above one shows the text ran onto further pages. THE END is sought in the text read
  // with the page count passed, and the first line in the default read.
  const int pages = pdfPageCount(pdfPath("long.pdf"));
  EXPECT_GT(pages, 1);
  EXPECT_TRUE(pdfText(pdfPath("long.pdf"), pages).contains(QStringLiteral("THE END")));
  EXPECT_TRUE(pdfText(pdfPath("long.pdf")).contains(QStringLiteral("LINE1第行")));
}

// With no rows, printing must show the one box "沒有資料." and nothing else.
TEST_F(MessagePrinting, AnEmptyListHasNothingToPrint) {
  TEmpMsgListForm list(nullptr, session());
  list.show();
  list.printAction->trigger();
  EXPECT_EQ(modal().texts(), QStringList{QStringLiteral("沒有資料.")});
}

}  // namespace
