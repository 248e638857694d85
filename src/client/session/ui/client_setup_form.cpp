/*
 * Builds the server-address dialog: a domain box, an address box that starts at a local address, a
 * port box and a read-only box showing the disk serial got through the platform. Enter in the
 * domain box is caught by eventFilter and runs domainKeyPress, which asks the platform to resolve
 * the name and puts the result in the address box. F4 and Esc close the dialog with ok or cancel,
 * F1 opens the login help page, and the caller reads the public boxes after the dialog closes.
 */
#include "client/session/ui/client_setup_form.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "client/session/address_file.h"
#include "client/session/help_page.h"
#include "shared/ui/big5_text.h"
#include "shared/ui/form_building.h"
#include "shared/ui/modal_results.h"

TClientSetupForm::TClientSetupForm(const ClientPlatform& platform, const std::string& workingFolder, QWidget* parent)
    : QDialog(parent), platform_(platform), workingFolder_(workingFolder) {
  setWindowTitle(QStringLiteral("伺服器設定"));
  setFont(formFont(16, false));

  auto* prompt = plainLabel(
      QStringLiteral("請輸入伺服器的 IP 網址, 或輸入 Domain Name, 然後按 [Enter] 找 IP address.. "), this);
  prompt->setWordWrap(true);
  domain = new QLineEdit(this);
  ip = new QLineEdit(QStringLiteral("127.0.0.1"), this);
  port = new QLineEdit(QStringLiteral("8001"), this);
  hdsn = new QLineEdit(this);
  hdsn->setReadOnly(true);
  // Only the domain and address boxes get the address-line length limit and acceptBig5Only; the
  // port box is limited to five characters with no filter.
  for (QLineEdit* edit : {domain, ip}) {
    edit->setMaxLength(static_cast<int>(addressLineLimit));
    acceptBig5Only(*edit);
  }
  port->setMaxLength(5);
  // Routes the domain box's key presses through eventFilter so Enter resolves the name.
  domain->installEventFilter(this);

  auto* fields = new QGridLayout;
  fields->addWidget(plainLabel(QStringLiteral("區域名稱 (Domain Name):"), this), 0, 0);
  fields->addWidget(domain, 0, 1);
  fields->addWidget(plainLabel(QStringLiteral("IP 網址:"), this), 1, 0);
  fields->addWidget(ip, 1, 1);
  fields->addWidget(plainLabel(QStringLiteral("Port 值:"), this), 2, 0);
  fields->addWidget(port, 2, 1);
  fields->addWidget(plainLabel(QStringLiteral("硬碟編號:"), this), 3, 0);
  fields->addWidget(hdsn, 3, 1);

  saveAction = dialogAction(*this, QStringLiteral("儲存 F4"), Qt::Key_F4);
  cancelAction = dialogAction(*this, QStringLiteral("取消 Esc"), Qt::Key_Escape);
  helpAction = dialogAction(*this, QStringLiteral("說明 F1"), Qt::Key_F1);
  connect(saveAction, &QAction::triggered, this, &TClientSetupForm::saveActionExecute);
  connect(cancelAction, &QAction::triggered, this, &TClientSetupForm::cancelActionExecute);
  connect(helpAction, &QAction::triggered, this, &TClientSetupForm::helpActionExecute);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QAction* action : {saveAction, cancelAction, helpAction}) buttons->addWidget(actionButton(action, this));

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(prompt);
  layout->addLayout(fields);
  layout->addLayout(buttons);
  resize(460, 240);

  // Without a volumeSerial call, 0 is passed to diskSerialNumber.
  const int32_t serial = platform_.volumeSerial ? platform_.volumeSerial(workingFolder_) : 0;
  hdsn->setText(QString::number(diskSerialNumber(serial)));
}

// A name that does not resolve leaves the address as it was.
void TClientSetupForm::domainKeyPress() {
  const QString name = domain->text().trimmed();
  // Focus moves only when the dialog is shown, because the login form also calls this on an
  // address dialog it never shows.
  if (name.isEmpty()) {
    if (isVisible()) ip->setFocus();
    return;
  }
  // The untrimmed text is converted, so surrounding blanks reach the resolver; a name toBig5
  // rejects, or a platform with no resolveHost, leaves both boxes as they were.
  const std::optional<std::string> big5Name = toBig5(domain->text());
  if (!big5Name || !platform_.resolveHost) return;
  if (const std::optional<std::string> address = platform_.resolveHost(*big5Name)) {
    ip->setText(QString::fromStdString(*address));
    if (isVisible()) {
      ip->setFocus();
      ip->selectAll();
    }
  }
}

void TClientSetupForm::saveActionExecute() { done(ModalResult::ok); }
void TClientSetupForm::cancelActionExecute() { done(ModalResult::cancel); }
// Closing the window ends the dialog with ModalResult::cancel, the same result as Esc.
void TClientSetupForm::reject() { done(ModalResult::cancel); }

void TClientSetupForm::helpActionExecute() {
  // The result is ignored: a missing page or viewer simply opens nothing.
  openHelpPage(platform_, workingFolder_, "login.htm");
}

bool TClientSetupForm::eventFilter(QObject* watched, QEvent* event) {
  // Only Return and Enter on the domain box are taken; returning true consumes the key so it goes
  // no further.
  if (watched == domain && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      domainKeyPress();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}
