// The main window's session upkeep: the login loop, the message check and
// idle close of the timer, reconnecting, the password change and the
// message list button.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QThread>

#include <filesystem>
#include <memory>
#include <system_error>

#include <unistd.h>

#include "client/main/ui/main_form.h"
#include "client/main/ui/main_messages.h"
#include "client/session/ui/employee_login_form.h"
#include "client/session/ui/password_form.h"
#include "client/ui/typed_entries.h"
#include "shared/ui/big5_text.h"
#include "shared/ui/message_boxes.h"
#include "shared/ui/modal_seam.h"

namespace {

constexpr const char* updaterName = "TolvarUpdate";

// True while a tick runs; a tick that fires meanwhile (from a box the tick
// shows) is skipped.
class TickGuard {
 public:
  explicit TickGuard(bool& flag) : flag_(flag) { flag_ = true; }
  ~TickGuard() { flag_ = false; }
  TickGuard(const TickGuard&) = delete;
  TickGuard& operator=(const TickGuard&) = delete;

 private:
  bool& flag_;
};

// True while a dialog's or box's own event loop runs above the main one.
bool insideNestedDialog() {
  return QApplication::activeModalWidget() != nullptr || QThread::currentThread()->loopLevel() > 1;
}

}  // namespace

void TMainForm::FormShow() {
  if (sessionStarted_) return;
  setActionsEnabled(false);
  auto dialog = std::make_unique<TEmployeeLoginForm>(platform, session.workingFolder, this);
  dialog->setWindowTitle(windowTitle());
  // A file that could not be read is shown for correction first.
  if (dialog->addressFileState == AddressFileRead::Unusable) dialog->serverButtonClick();
  for (;;) {
    if (execModal(*dialog) != ModalResult::ok) {
      dialog.reset();
      close();
      return;
    }
    const LoginPass pass = loginPass(*dialog);
    if (pass == LoginPass::Closed) return;
    if (pass == LoginPass::Open) break;
  }
  dialog.reset();
  loadLookupLists();
  queryButtonClick();
  createBuildingList();
  // The agent starts with the results: the first Down moves through them.
  grid->setFocus();
}

// One pass of the login loop.
TMainForm::LoginPass TMainForm::loginPass(TEmployeeLoginForm& dialog) {
  session.serverAddress = dialog.serverIp + ":" + std::to_string(dialog.serverPort);
  if (!session.connect()) {
    showInfo(mainMessage::cannotConnect, this);
    return LoginPass::Again;
  }
  session.loginId = toBig5(dialog.id->text()).value_or(std::string());
  session.loginPassword = toBig5(dialog.password->text()).value_or(std::string());
  session.loginHdsn = dialog.diskSerialNumber;
  const LoginResult reply = session.login();
  switch (reply.outcome) {
    case LoginResult::NotSent:
      showInfo(mainMessage::cannotConnect, this);
      return LoginPass::Again;
    case LoginResult::WrongVersion:
      refuseVersion();
      return LoginPass::Closed;
    case LoginResult::Unanswered:
      showInfo(mainMessage::serverDidNotAnswer, this);
      return LoginPass::Again;
    case LoginResult::Refused:
      showInfo(mainMessage::loginPasswordWrong, this);
      // The agent types the password again, over the one refused.
      dialog.password->setFocus();
      dialog.password->selectAll();
      return LoginPass::Again;
    case LoginResult::Accepted:
      break;
  }
  session.adoptLogin(reply);
  if (!session.fetchCurrentEmployee().isDone()) {
    session.disconnect();
    showInfo(mainMessage::cannotLogIn, this);
    return LoginPass::Again;
  }
  startSession();
  return LoginPass::Open;
}

void TMainForm::startSession() {
  sessionStarted_ = true;
  employee->setText(QStringLiteral("登入員工: ") + fromBig5(session.employeeName) + QStringLiteral("      "));
  notifyNewMessages = true;
  Timer1.start();
  enableByPermissions();
}

// The updater is a program in the working folder, started when it is there
// and may be run; the client closes either way.
void TMainForm::refuseVersion() {
  session.disconnect();
  const std::string updater = session.workingFolder + "/" + updaterName;
  std::error_code unreadable;  // a folder that cannot be looked into holds no updater
  const bool started = ::access(updater.c_str(), X_OK) == 0 && std::filesystem::is_regular_file(updater, unreadable) &&
                       platform.startProgram && platform.startProgram(updater);
  if (!started) showInfo(mainMessage::wrongVersion, this);
  close();
}

void TMainForm::Timer1Timer() {
  if (inTick_ || !session.connected()) return;
  TickGuard guard(inTick_);
  const std::optional<int32_t> count = session.checkMessages();
  if (!count) return;  // the connection is lost and reported
  if (*count > 0) {
    if (empMsgListForm != nullptr) {
      refreshMessageList();
    } else if (notifyNewMessages) {
      notifyNewMessages = false;
      setHighlighted(true);
      newMessageCount_ = *count;
      announceNewMessages();
    }
  }
  if (session.addIdle(Timer1.interval())) endIdleSession();
}

// The server's slot is freed at once. The box and the program's end wait
// until no window holds what the agent typed; until then such a window's
// save logs in again and stores it.
void TMainForm::endIdleSession() {
  Timer1.stop();
  idleLoggedOut_ = true;
  session.suspend();
  if (idleClosePosted_) return;
  idleClosePosted_ = true;
  QMetaObject::invokeMethod(this, &TMainForm::closeIdleSession, Qt::QueuedConnection);
}

void TMainForm::announceNewMessages() {
  if (const std::chrono::milliseconds wait = typingPause_->remaining(); wait.count() > 0) {
    newMessageNotice.start(wait);
    return;
  }
  showInfoUnfocused(mainMessage::newMessages(newMessageCount_), *this);
}

// Runs when control is back in the main window, never inside a dialog.
void TMainForm::closeIdleSession() {
  if (!idleLoggedOut_) {  // a window's save logged in again: the agent is back
    idleClosePosted_ = false;
    return;
  }
  if (insideNestedDialog() || anyWindowHoldsTypedEntries()) {
    QTimer::singleShot(200, this, &TMainForm::closeIdleSession);
    return;
  }
  showInfo(mainMessage::idleClosed, this);
  close();
}

// After the idle close only a window holding the agent's typing may log in
// again; a request of any other kind stays unsent.
bool TMainForm::mayResumeSession() const { return !idleLoggedOut_ || anyWindowHoldsTypedEntries(); }

void TMainForm::reportLostConnection() {
  Timer1.stop();
  // Any exchange may find the loss, the timer's too: the box must not take
  // the keys of the window being typed in.
  if (sessionStarted_) showInfoUnfocused(mainMessage::lostConnection, *this);
}

// Logs in again with the values of the last login; the employee, heading,
// announcement and idle count stay as they were. A failure leaves the timer
// stopped; a success restarts it through sessionResumed().
void TMainForm::reconnectButtonClick() {
  Timer1.stop();
  switch (session.reconnect()) {
    case LoginResult::NotSent:
      showInfo(mainMessage::cannotConnect, this);
      return;
    case LoginResult::WrongVersion:
      refuseVersion();
      return;
    case LoginResult::Unanswered:
      showInfo(mainMessage::serverDidNotAnswer, this);
      return;
    case LoginResult::Refused:
      showInfo(mainMessage::reconnectPasswordWrong, this);
      return;
    case LoginResult::Accepted:
      showInfo(mainMessage::reconnected, this);
      return;
  }
}

// The session has logged in again, by 重新連線 or by itself before a request
// (then silently, inside whichever window sent it): connected again, as after
// the login.
void TMainForm::sessionResumed() {
  Timer1.start();
  if (!idleLoggedOut_) return;
  // A window's save logged in again after the idle close: the agent is back,
  // and is told once why the session had ended. The request is still under
  // way, so the notice waits for it.
  idleLoggedOut_ = false;
  session.touch();
  QMetaObject::invokeMethod(
      this, [this] { showInfo(mainMessage::idleLoggedInAgain, this); }, Qt::QueuedConnection);
}

// The record written is the handler's own copy, fetched afresh: a message
// check while the dialog is open cannot change it.
void TMainForm::passwordActionExecute() {
  Employee own;
  if (!session.get(session.currentEmployee.oid, own).isDone()) {
    showInfo(mainMessage::passwordNotChanged, this);
    return;
  }
  TPasswordForm dialog(this);
  dialog.forceUpperCase();
  const QString oldPassword = fromBig5(own.password);
  // A change lost on the way shows the dialog again as typed; the next try
  // logs in again first.
  for (;;) {
    dialog.currentPassword = oldPassword;
    if (execModal(dialog) != ModalResult::ok || dialog.currentPassword.trimmed().isEmpty()) return;
    const std::optional<std::string> newPassword = toBig5(dialog.currentPassword);
    if (!newPassword) return;
    Employee changed = own;
    changed.password = *newPassword;
    const RequestStatus status = session.update(session.currentEmployee.oid, changed);
    if (status.isDone()) {
      session.loginPassword = *newPassword;
      showInfo(mainMessage::passwordChanged, this);
      return;
    }
    showInfo(mainMessage::passwordNotChanged, this);
    if (!status.lost) return;
  }
}

void TMainForm::empMsgButtonClick() {
  newMessageNotice.stop();  // the list shows them
  Timer1.setInterval(messageListInterval);
  notifyNewMessages = true;
  showMessageList();
  Timer1.setInterval(normalInterval);
  setHighlighted(false);
}
