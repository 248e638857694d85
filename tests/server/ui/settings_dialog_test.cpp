// The settings dialog as the operator uses it from the server window.
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>

#include "db/cursor.h"
#include "support/unused_port.h"
#include "platform/big5.h"
#include "server/ui/server_setup_form.h"
#include "server_window_fixture.h"
#include "shared/format/concat.h"
#include "shared/records/records.h"

namespace serverui {
namespace {

// Buttons are pressed by their labels, so these must match the dialog's captions exactly.
const QString storeButton = QStringLiteral("儲存 F2");
const QString startButton = QStringLiteral("開啟伺服器 F5");
const QString cancelButton = QStringLiteral("取消 Esc");
const QString portChangedMessage = QStringLiteral("更改 Port 值後, 需要重新執行系統, 才會生效.");

// The box shown is the settings form itself, so the cast reaches its edits.
TServerSetupForm& settingsDialog(const ModalShown& shown) { return static_cast<TServerSetupForm&>(shown.dialog); }

ServerSetup storedSettings(ServerProgram& program) {
  dbCursor<ServerSetup> setup(dbCursorViewOnly, &program.database);
  // Exactly one settings row is expected; its current record is what the window stored.
  EXPECT_EQ(setup.select(), 1);
  return setup.currentRecord();
}

class SettingsDialog : public ServerWindowTest {
 protected:
  void SetUp() override {
    ServerWindowTest::SetUp();
    ServerSetup settings = settingsOnAnyPort();
    settings.maxCount = 32;
    storeSettings(settings);
  }
};

// Every field is changed before Cancel, so any stored value that differs afterwards would show
// that the edit leaked through.
TEST_F(SettingsDialog, ShowsTheStoredSettingsAndCancelStoresNothing) {
  answerDialogs([](const ModalShown& shown) {
    TServerSetupForm& dialog = settingsDialog(shown);
    EXPECT_EQ(dialog.port->text(), QStringLiteral("0"));
    EXPECT_TRUE(dialog.autoStart->isChecked());
    EXPECT_EQ(dialog.maxCount->text(), QStringLiteral("32"));
    EXPECT_EQ(dialog.maxClient->text(), QStringLiteral("2"));
    // The start action is off because the fixture's settings start the server automatically.
    EXPECT_FALSE(dialog.startAction->isEnabled()) << "the server runs already";
    dialog.port->setText(QStringLiteral("9999"));
    dialog.maxCount->setText(QStringLiteral("5"));
    dialog.autoStart->setChecked(false);
    return pressButton(shown, cancelButton);
  });
  auto program = startProgram();
  program->form.serverAction->trigger();
  // Only the dialog was shown: cancelling brings no further box.
  ASSERT_EQ(shown.size(), 1u);
  const ServerSetup after = storedSettings(*program);
  EXPECT_EQ(after.port, 0);
  EXPECT_EQ(after.maxCount, 32);
  EXPECT_TRUE(after.autoStart);
  // The handlers' page size still comes from the stored 32.
  EXPECT_EQ(program->handlers.listPageSize(), 32);
  EXPECT_FALSE(program->database.inTransaction());
}

TEST_F(SettingsDialog, ANewPageSizeTakesEffectOnTheNextList) {
  // The tests' servers listen on a port of the system's choice, stored as 0,
  // which the dialog does not accept.
  const int newPort = testports::unusedPort();
  answerDialogs([newPort](const ModalShown& shown) {
    TServerSetupForm& dialog = settingsDialog(shown);
    dialog.port->setText(QString::number(newPort));
    dialog.maxCount->setText(QStringLiteral("2"));
    dialog.maxClient->setText(QStringLiteral("4"));
    dialog.heading->setText(QStringLiteral("祥興地產"));
    return pressButton(shown, storeButton);
  });
  auto program = startProgram();
  // Five buildings fit on one page under the stored page size of 32.
  for (int i = 0; i < 5; ++i) {
    Building b;
    b.name = concat({"B", std::to_string(i)});
    program->database.insert(b);
  }
  program->database.commit();
  Client client(program->listeningPort());
  // The client connects before the change, so the later page of 2 shows that the new size reaches
  // a session that is already open.
  EXPECT_EQ(client.buildingPageRows(), 5);

  program->form.serverAction->trigger();
  ASSERT_EQ(shown.size(), 2u);
  // The second box is the port notice, since the port went from 0 to a real one.
  EXPECT_EQ(shown[1].text, portChangedMessage);
  EXPECT_EQ(client.buildingPageRows(), 2);
  const ServerSetup after = storedSettings(*program);
  EXPECT_EQ(after.maxCount, 2);
  EXPECT_EQ(after.maxClient, 4);
  // The heading is stored as big5 returns it.
  EXPECT_EQ(after.heading, big5("祥興地產"));
  EXPECT_FALSE(program->database.inTransaction());
}

TEST_F(SettingsDialog, APortChangeWhileServingIsExplainedOnceAndTheServerKeepsItsPort) {
  const int newPort = testports::unusedPort();
  answerDialogs([newPort](const ModalShown& shown) {
    settingsDialog(shown).port->setText(QString::number(newPort));
    return pressButton(shown, storeButton);
  });
  auto program = startProgram();
  const int servingPort = program->listeningPort();
  program->form.serverAction->trigger();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1].text, portChangedMessage);
  EXPECT_EQ(storedSettings(*program).port, newPort);
  // The running server keeps the port it was bound to; the new one is only stored.
  EXPECT_EQ(program->listeningPort(), servingPort);
  EXPECT_TRUE(Client(servingPort).connected());

  // Storing the same port again says nothing more.
  program->form.serverAction->trigger();
  // One more box, the dialog itself, and no second notice.
  EXPECT_EQ(shown.size(), 3u);
}

TEST_F(SettingsDialog, StartingFromTheDialogServesOnTheNewPortWithoutTheMessage) {
  // Dropping the database file discards the settings SetUp stored, so the row written next,
  // without automatic start, is the only one.
  std::filesystem::remove(folder / "Kestrelon.mem");
  storeSettings(settingsOnAnyPort(false));
  const int newPort = testports::unusedPort();
  answerDialogs([newPort](const ModalShown& shown) {
    TServerSetupForm& dialog = settingsDialog(shown);
    EXPECT_TRUE(dialog.startAction->isEnabled());
    dialog.port->setText(QString::number(newPort));
    return pressButton(shown, startButton);
  });
  auto program = startProgram();
  // With automatic start off, the server stays down until the dialog starts it.
  ASSERT_FALSE(program->form.serverStarted());
  program->form.serverAction->trigger();
  // Starting from the dialog applies the new port at once, so no restart notice is shown.
  EXPECT_EQ(shown.size(), 1u);
  EXPECT_TRUE(program->form.serverStarted());
  EXPECT_EQ(program->listeningPort(), newPort);

  answerDialogs([](const ModalShown& shown) {
    EXPECT_FALSE(settingsDialog(shown).startAction->isEnabled());
    // Pressing a disabled action returns 0 and leaves the dialog open.
    EXPECT_EQ(pressButton(shown, startButton), 0) << "F5 does nothing once the server runs";
    return pressButton(shown, cancelButton);
  });
  program->form.serverAction->trigger();
}

TEST_F(SettingsDialog, RefusedValuesAreNamedTheDialogStaysAndNothingIsStored) {
  // A pointer to member picks which edit each case fills, so one answerer serves every case.
  struct Refusal {
    QLineEdit* TServerSetupForm::*edit;
    const char* text;
    QString message;
  };
  const Refusal refusals[] = {
      {&TServerSetupForm::port, "0", QStringLiteral("伺服器Port 必須是 1 至 65535 的整數.")},
      {&TServerSetupForm::port, "65536", QStringLiteral("伺服器Port 必須是 1 至 65535 的整數.")},
      {&TServerSetupForm::port, "80a", QStringLiteral("伺服器Port 必須是 1 至 65535 的整數.")},
      {&TServerSetupForm::maxCount, "0", QStringLiteral("每次列表傳送數量必須是 1 或以上的整數.")},
      {&TServerSetupForm::maxClient, "0", QStringLiteral("同時連線客戶端數量必須是 1 至 256 的整數.")},
      {&TServerSetupForm::heading, "\xF0\x9F\x98\x80", QStringLiteral("報表標題有不能儲存的字.")},
  };
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.text);
    // Records from the previous case are cleared; each case also gets a new program, since the
    // last one ends with its loop iteration.
    shown.clear();
    answerDialogs([&refusal](const ModalShown& shown) {
      TServerSetupForm& dialog = settingsDialog(shown);
      // A valid port goes in first, so only the field under test is wrong.
      dialog.port->setText(QStringLiteral("8002"));
      QLineEdit* refused = dialog.*refusal.edit;
      refused->setText(QString::fromUtf8(refusal.text));
      // Store returns 0 while the refusal keeps the dialog open.
      EXPECT_EQ(pressButton(shown, storeButton), 0) << "the dialog stays open";
      EXPECT_TRUE(dialog.isVisible());
      // Focus goes back to the refused edit.
      EXPECT_EQ(dialog.focusWidget(), refused);
      EXPECT_EQ(refused->selectedText(), refused->text()) << "the value typed next replaces the refused one";
      return pressButton(shown, cancelButton);
    });
    auto program = startProgram();
    program->form.serverAction->trigger();
    ASSERT_EQ(shown.size(), 2u);
    // The second box names the refused value.
    EXPECT_EQ(shown[1].text, refusal.message);
    const ServerSetup after = storedSettings(*program);
    // Stored values stay as SetUp wrote them: port 0, page size 32, two clients.
    EXPECT_EQ(after.port, 0);
    EXPECT_EQ(after.maxCount, 32);
    EXPECT_EQ(after.maxClient, 2);
    EXPECT_FALSE(program->database.inTransaction());
  }
}

}  // namespace
}  // namespace serverui
