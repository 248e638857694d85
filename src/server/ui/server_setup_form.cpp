/*
 * Builds the settings dialog at fixed positions, fills it from a stored record and turns the edits
 * back into one. typedSettings passes the three numbers to applyTypedSettings and the heading
 * through the Big5 conversion, and names the first field it refuses. Store and start both go
 * through closeWhenValid, which closes only when every value is accepted; the cancel action and
 * the close box close with the cancel result. After the dialog closes, the main window reads
 * typedPort and calls storeSettings.
 */
#include "server/ui/server_setup_form.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/big5.h"
#include "server/database/settings_check.h"
#include "shared/ui/form_building.h"
#include "shared/ui/message_boxes.h"
#include "shared/ui/modal_results.h"

namespace {

// Every edit is 24 pixels high, matching the rows of labels set beside it.
QLineEdit* edit(QWidget* parent, int x, int y, int width) {
  auto* box = new QLineEdit(parent);
  box->setGeometry(x, y, width, 24);
  return box;
}

QString decimal(int32_t value) { return QString::number(value); }

}  // namespace

TServerSetupForm::TServerSetupForm(QWidget* owner) : QDialog(owner) {
  setWindowTitle(QStringLiteral("伺服器設定"));
  // A fixed size, because every widget below is placed at absolute coordinates.
  setFixedSize(520, 330);
  setFont(formFont(14, false));

  noteLabel = plainLabel(QStringLiteral("註: 如更改 Port 值, 需要重新執行系統."), this);
  noteLabel->setGeometry(24, 16, 470, 24);
  portLabel = plainLabel(QStringLiteral("伺服器Port:"), this);
  portLabel->setGeometry(24, 56, 200, 24);
  port = edit(this, 240, 56, 120);
  autoStart = new QCheckBox(QStringLiteral("每次執行系統自動開啟伺服器"), this);
  autoStart->setGeometry(24, 92, 470, 24);
  maxCountLabel = plainLabel(QStringLiteral("每次列表傳送數量:"), this);
  maxCountLabel->setGeometry(24, 128, 200, 24);
  maxCount = edit(this, 240, 128, 120);
  maxClientLabel = plainLabel(QStringLiteral("同時連線客戶端數量:"), this);
  maxClientLabel->setGeometry(24, 164, 200, 24);
  maxClient = edit(this, 240, 164, 120);
  headingLabel = plainLabel(QStringLiteral("報表標題:"), this);
  headingLabel->setGeometry(24, 200, 200, 24);
  heading = edit(this, 240, 200, 256);

  YesAction = dialogAction(*this, QStringLiteral("儲存 F2"), Qt::Key_F2);
  startAction = dialogAction(*this, QStringLiteral("開啟伺服器 F5"), Qt::Key_F5);
  NoAction = dialogAction(*this, QStringLiteral("取消 Esc"), Qt::Key_Escape);
  connect(YesAction, &QAction::triggered, this, &TServerSetupForm::YesActionExecute);
  connect(startAction, &QAction::triggered, this, &TServerSetupForm::startActionExecute);
  connect(NoAction, &QAction::triggered, this, &TServerSetupForm::NoActionExecute);

  YesButton = actionButton(YesAction, this);
  YesButton->setGeometry(24, 260, 150, 40);
  startServerButton = actionButton(startAction, this);
  startServerButton->setGeometry(185, 260, 150, 40);
  // The button follows its action, which the main window disables once the server runs.
  connect(startAction, &QAction::enabledChanged, startServerButton, &QPushButton::setEnabled);
  NoButton = actionButton(NoAction, this);
  NoButton->setGeometry(346, 260, 150, 40);
}

TServerSetupForm::~TServerSetupForm() = default;

void TServerSetupForm::loadSettings(const ServerSetup& setup) {
  port->setText(decimal(setup.port));
  autoStart->setChecked(setup.autoStart);
  maxCount->setText(decimal(setup.maxCount));
  maxClient->setText(decimal(setup.maxClient));
  // The heading is stored as Big5 and shown as UTF-8; typedSettings converts it back.
  heading->setText(QString::fromStdString(big5ToUtf8(setup.heading)));
}

TServerSetupForm::Typed TServerSetupForm::typedSettings(const ServerSetup& stored) const {
  const std::string portText = port->text().toStdString();
  const std::string pageText = maxCount->text().toStdString();
  const std::string clientText = maxClient->text().toStdString();
  // Starts as a copy of the stored record, so applyTypedSettings writes the typed numbers over
  // stored values.
  Typed typed{stored, {}, nullptr};
  // Each refusal returns the stored record unchanged, together with the message and the edit to
  // focus.
  switch (applyTypedSettings({portText, pageText, clientText}, typed.settings)) {
    case SettingsProblem::port:
      return {stored, QStringLiteral("伺服器Port 必須是 1 至 65535 的整數."), port};
    case SettingsProblem::pageSize:
      return {stored, QStringLiteral("每次列表傳送數量必須是 1 或以上的整數."), maxCount};
    case SettingsProblem::clients:
      // The upper limit in the message is mostServedClients, so the text follows that constant.
      return {stored, QStringLiteral("同時連線客戶端數量必須是 1 至 %1 的整數.").arg(mostServedClients), maxClient};
    case SettingsProblem::none:
      break;
  }
  // Text containing a character with no Big5 form is refused, so a heading that could not be
  // stored is never saved.
  std::optional<std::string> headingBig5 = utf8ToBig5(heading->text().toStdString());
  if (!headingBig5) return {stored, QStringLiteral("報表標題有不能儲存的字."), heading};
  typed.settings.heading = *headingBig5;
  typed.settings.autoStart = autoStart->isChecked();
  return typed;
}

bool TServerSetupForm::storeSettings(ServerSetup& setup) const {
  // On a refusal, the caller's record is left exactly as it was.
  Typed typed = typedSettings(setup);
  if (typed.refusedEdit) return false;
  setup = typed.settings;
  return true;
}

// For example, "8080" gives 8080, while "abc" or an empty field gives 0.
int TServerSetupForm::typedPort() const { return parseWholeNumber(port->text().toStdString()).value_or(0); }

void TServerSetupForm::closeWhenValid(int result) {
  // Checked against an empty record only to find a refusal; nothing is stored here.
  Typed typed = typedSettings(ServerSetup{});
  if (typed.refusedEdit) {
    showInfo(typed.refusal, this);
    // Selected, so the value typed next replaces the refused one.
    typed.refusedEdit->setFocus();
    typed.refusedEdit->selectAll();
    return;
  }
  // The result reaches the main window through execModal: ok for store, storeAndStart for start.
  done(result);
}

void TServerSetupForm::YesActionExecute() { closeWhenValid(ModalResult::ok); }

void TServerSetupForm::startActionExecute() {
  // Checked again here, so storeAndStart is returned only while the main window allows starting.
  if (startAction->isEnabled()) closeWhenValid(ModalResult::storeAndStart);
}

void TServerSetupForm::NoActionExecute() { done(ModalResult::cancel); }

// Gives the close box the same cancel result that the cancel action returns.
void TServerSetupForm::reject() { done(ModalResult::cancel); }

void TServerSetupForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  centreOnScreen(*this);
  // The port field takes the focus at every show, so typing can begin at once.
  port->setFocus();
}
