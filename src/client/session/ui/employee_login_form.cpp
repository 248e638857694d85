/*
 * Builds the login dialog with id and password boxes, F4, Esc and F1 actions, and buttons for the
 * address dialog and the remote-support page. The constructor ends with readAddress, which loads
 * the server address, domain, port and file state from the address file in the working folder,
 * resolves a stored domain through an address dialog that is never shown, and computes the disk
 * serial. serverButtonClick lets the user edit the address in a shown address dialog.
 * loginActionExecute checks both boxes, writes the address file and closes with ok, after which
 * the caller reads the public fields.
 */
#include "client/session/ui/employee_login_form.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "client/session/help_page.h"
#include "client/session/ui/client_setup_form.h"
#include "client/session/ui/session_messages.h"
#include "shared/ui/big5_text.h"
#include "shared/ui/form_building.h"
#include "shared/ui/message_boxes.h"
#include "shared/ui/modal_seam.h"

namespace {
// The remote-support page behind 遙控支援.
constexpr const char* remoteSupportPage = "https://www.kestrelon.example/support";
}  // namespace

TEmployeeLoginForm::TEmployeeLoginForm(const ClientPlatform& platform, const std::string& workingFolder,
                                       QWidget* parent)
    : QDialog(parent), platform_(platform), workingFolder_(workingFolder) {
  setFont(formFont(16, false));
  id = new QLineEdit(this);
  password = new QLineEdit(this);
  maskAsPassword(*password);
  acceptBig5Only(*id, true);
  acceptBig5Only(*password, true);
  // Enter in the password box is caught by eventFilter and logs in; the id box is not filtered.
  password->installEventFilter(this);

  auto* picture = plainLabel(QStringLiteral("Kestrelon"), this);
  picture->setAlignment(Qt::AlignCenter);
  picture->setFont(formFont(28, true));
  picture->setStyleSheet(QStringLiteral("color: #1f4e8c;"));

  auto* fields = new QGridLayout;
  fields->addWidget(plainLabel(QStringLiteral("登入編號:"), this), 0, 0);
  fields->addWidget(id, 0, 1);
  fields->addWidget(plainLabel(QStringLiteral("登入密碼:"), this), 1, 0);
  fields->addWidget(password, 1, 1);

  loginAction = dialogAction(*this, QStringLiteral("登入 F4"), Qt::Key_F4);
  exitAction = dialogAction(*this, QStringLiteral("離開 Esc"), Qt::Key_Escape);
  helpAction = dialogAction(*this, QStringLiteral("說明 F1"), Qt::Key_F1);
  connect(loginAction, &QAction::triggered, this, &TEmployeeLoginForm::loginActionExecute);
  connect(exitAction, &QAction::triggered, this, &TEmployeeLoginForm::exitActionExecute);
  connect(helpAction, &QAction::triggered, this, &TEmployeeLoginForm::helpActionExecute);
  login = actionButton(loginAction, this);
  cancel = actionButton(exitAction, this);
  serverButton = new QPushButton(QStringLiteral("伺服器設定"), this);
  tvButton = new QPushButton(QStringLiteral("遙控支援"), this);
  for (QPushButton* button : {serverButton, tvButton}) button->setFont(buttonFont());
  connect(serverButton, &QPushButton::clicked, this, &TEmployeeLoginForm::serverButtonClick);
  connect(tvButton, &QPushButton::clicked, this, &TEmployeeLoginForm::tvButtonClick);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* button : {login, cancel, serverButton, tvButton}) buttons->addWidget(button);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(picture);
  layout->addLayout(fields);
  layout->addLayout(buttons);
  resize(420, 220);

  // readAddress runs last because on a first run it fills the id and password boxes and opens
  // help, and both boxes must already exist.
  readAddress();
}

std::string TEmployeeLoginForm::addressFilePath() const { return workingFolder_ + "/" + addressFileName; }

// A file that is missing or unusable gives the defaults; only a first run
// (no file) proposes the administrator and opens the help page.
void TEmployeeLoginForm::readAddress() {
  const AddressFileRead read = readAddressFile(addressFilePath());
  addressFileState = read.state;
  serverIp = read.settings.serverIp;
  serverDomain = read.settings.serverDomain;
  serverPort = read.settings.serverPort;
  // Only a file that read as Read and names a domain is resolved; any other state keeps the values
  // read, with no lookup.
  if (read.state == AddressFileRead::Read && !serverDomain.empty()) resolveDomain();
  if (read.state == AddressFileRead::Missing) {
    // The proposed credentials only fill the boxes; nothing is sent until the login is confirmed.
    id->setText(QStringLiteral("ADMIN"));
    password->setText(QStringLiteral("QARVO"));
    helpActionExecute();
  }
  const int32_t serial = platform_.volumeSerial ? platform_.volumeSerial(workingFolder_) : 0;
  // The global :: is needed because the member of the same name hides the function; as in the
  // address dialog, no volumeSerial call means 0 is passed.
  diskSerialNumber = ::diskSerialNumber(serial);
}

void TEmployeeLoginForm::resolveDomain() {
  // The dialog is never shown, so domainKeyPress leaves focus alone; its address box starts with
  // the stored address, so a failed lookup keeps that address.
  TClientSetupForm resolver(platform_, workingFolder_, this);
  resolver.ip->setText(fromBig5(serverIp));
  resolver.domain->setText(fromBig5(serverDomain));
  resolver.domainKeyPress();
  // An address that toBig5 cannot convert leaves serverIp unchanged.
  if (const auto address = toBig5(resolver.ip->text())) serverIp = *address;
}

// An address file that cannot be written does not stop the login.
void TEmployeeLoginForm::loginActionExecute() {
  // The id is checked before the password, and each blank box gets its own message and the focus.
  if (id->text().trimmed().isEmpty()) {
    showInfo(sessionMessage::enterId, this);
    id->setFocus();
    return;
  }
  if (password->text().trimmed().isEmpty()) {
    showInfo(sessionMessage::enterPassword, this);
    password->setFocus();
    return;
  }
  // The fields written include any address resolved at start-up, so a resolved domain's new
  // address is saved.
  writeAddressFile(addressFilePath(), ServerAddressSettings{serverIp, serverDomain, serverPort});
  done(ModalResult::ok);
}

void TEmployeeLoginForm::exitActionExecute() { done(ModalResult::cancel); }
void TEmployeeLoginForm::reject() { done(ModalResult::cancel); }

void TEmployeeLoginForm::helpActionExecute() {
  openHelpPage(platform_, workingFolder_, "index.htm");
}

void TEmployeeLoginForm::tvButtonClick() {
  // Without a document opener the button does nothing.
  if (platform_.openDocument) platform_.openDocument(remoteSupportPage);
}

// A resolved address is taken even when the dialog is then cancelled. A port
// that is not 1-65535 is refused; the address and domain taken stay.
void TEmployeeLoginForm::serverButtonClick() {
  TClientSetupForm setup(platform_, workingFolder_, this);
  setup.ip->setText(fromBig5(serverIp));
  setup.port->setText(QString::number(serverPort));
  setup.domain->setText(fromBig5(serverDomain));
  // Resolving runs while the dialog is still hidden, so focus is untouched and the address box
  // opens already holding the lookup's result.
  setup.domainKeyPress();
  if (const auto address = toBig5(setup.ip->text())) serverIp = *address;
  if (execModal(setup) != ModalResult::ok) return;
  // On ok the edited domain and address are read back, each kept only when toBig5 gives a value.
  if (const auto domain = toBig5(setup.domain->text())) serverDomain = *domain;
  if (const auto address = toBig5(setup.ip->text())) serverIp = *address;
  // parsePort gets the trimmed text, while the message shows the text as typed.
  if (!parsePort(setup.port->text().trimmed().toStdString(), serverPort))
    showInfo(sessionMessage::notAPort(setup.port->text()), this);
}

bool TEmployeeLoginForm::eventFilter(QObject* watched, QEvent* event) {
  // Only Return or Enter in the password box is consumed, running the same checks as F4.
  if (watched == password && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      loginActionExecute();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}
