// Without a screen the server's log reaches standard output, one line of
// UTF-8 for each line the window adds, and Qt's noise stays off standard error.
#include <QRegularExpression>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/big5.h"
#include "server_program_process.h"
#include "server_window_fixture.h"
#include "server/ui/terminal_log.h"
#include "shared/records/records.h"
#include "support/test_server.h"

namespace serverui {
namespace {

const QString clientsLine = QStringLiteral("最多支援 2 個客戶端同一時間連線.");
const QString startedLine = QStringLiteral("伺服器已開啟, 你可以用客戶端輸入以下網站址連接這個伺服器:");
const QString downloadLine = QStringLiteral("客戶端系統可以在 ");
const QString portInUseLine = QStringLiteral("伺服器不能在 Port ");
const QString refusedLine = QStringLiteral(" 登入失敗: 陳大文 IP: 127.0.0.1");

class TerminalLog : public ServerWindowTest {
 protected:
  // A database in `where` with settings on `port` and the employee 陳大文,
  // whose id is stored in Big5 as every text is.
  void seedDatabase(const std::filesystem::path& where, int port) {
    std::filesystem::create_directories(where);
    std::filesystem::current_path(where);
    ServerSetup settings = settingsOnAnyPort();
    settings.port = port;
    tolvarDatabase db;
    ASSERT_TRUE(db.open("Kestrelon"));
    db.insert(settings);
    Employee clerk;
    clerk.id = *utf8ToBig5("陳大文");
    clerk.name = clerk.id;
    clerk.password = "RIGHT";
    clerk.permission = 0x1ffff;
    db.insert(clerk);
    db.commit();
    db.close();
    std::filesystem::current_path(folder);
  }

  // The port in the download line: the one the program listens on.
  static int servedPort(const QStringList& lines) {
    static const QRegularExpression port(QStringLiteral(":(\\d+) 下載"));
    for (const QString& line : lines)
      if (QRegularExpressionMatch found = port.match(line); found.hasMatch()) return found.captured(1).toInt();
    return 0;
  }

  static void expectNoQtNoise(const QString& errors) {
    EXPECT_FALSE(errors.contains(QStringLiteral("XDG_RUNTIME_DIR"))) << errors.toStdString();
    EXPECT_FALSE(errors.contains(QStringLiteral("propagateSizeHints"))) << errors.toStdString();
  }
};

TEST_F(TerminalLog, TheProgramWritesStartLinesRefusedLoginsAndABusyPortToStandardOutput) {
  seedDatabase(folder, 0);
  ServerProgramProcess first(folder);
  ASSERT_TRUE(first.waitForLineWith(downloadLine)) << first.standardError().toStdString();
  QStringList lines = first.outputLines();
  EXPECT_EQ(lines.value(0), clientsLine);
  EXPECT_EQ(lines.value(1), startedLine);
  const int port = servedPort(lines);
  ASSERT_GT(port, 0);

  testserver::TestClient client(port);
  EXPECT_EQ(client.login(*utf8ToBig5("陳大文"), "WRONG"), loginReply::refused);
  EXPECT_TRUE(first.waitForLineWith(refusedLine)) << first.outputLines().join(u'\n').toStdString();

  // A second server whose settings name the port the first one holds.
  const std::filesystem::path other = folder / "other";
  seedDatabase(other, port);
  ServerProgramProcess second(other);
  EXPECT_TRUE(second.waitForLineWith(portInUseLine + QString::number(port) + QStringLiteral(" 開啟")))
      << second.outputLines().join(u'\n').toStdString();
  EXPECT_FALSE(second.outputLines().contains(startedLine)) << "told it opened a port it could not";

  EXPECT_EQ(second.terminate(), 0);
  EXPECT_EQ(first.terminate(), 0);
  expectNoQtNoise(first.standardError());
  expectNoQtNoise(second.standardError());
}

TEST_F(TerminalLog, EachLineTheWindowAddsIsOneFlushedLineOfUtf8) {
  storeSettings(settingsOnAnyPort(false));
  answerDialogs();
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  auto program = startProgram();
  echoLogLines(program->form, out);
  program->form.appendLog(QStringLiteral("清除舊信息失敗: disk I/O error\nat page 7\x1b[2J"));
  const QStringList shown = program->logLines();

  // Read through a second descriptor, without closing or flushing `out`.
  std::ifstream written(QStringLiteral("/proc/self/fd/%1").arg(fileno(out)).toStdString(), std::ios::binary);
  std::stringstream text;
  text << written.rdbuf();
  std::fclose(out);
  EXPECT_EQ(text.str(), "最多支援 2 個客戶端同一時間連線.\n"
                        "你現在可以按 [伺服器設定] 鈕設定和開始伺服器.\n"
                        "清除舊信息失敗: disk I/O error at page 7 [2J\n");
  EXPECT_EQ(shown, (QStringList{clientsLine, QStringLiteral("你現在可以按 [伺服器設定] 鈕設定和開始伺服器."),
                                QStringLiteral("清除舊信息失敗: disk I/O error"), QStringLiteral("at page 7\x1b[2J")}));
}

}  // namespace
}  // namespace serverui
