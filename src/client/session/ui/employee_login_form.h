#pragma once
// The login dialog: the employee's id and password, and the server's
// address, which it reads from "clientLogin.cfg" in the working folder and
// writes back at every confirmed login.
#include <QDialog>

#include <cstdint>
#include <string>

#include "client/session/address_file.h"
#include "client/session/client_platform.h"

class QAction;
class QLineEdit;
class QPushButton;

class TEmployeeLoginForm : public QDialog {
  Q_OBJECT

 public:
  // Reads the address file; on a first run proposes the administrator and
  // opens the help index page.
  TEmployeeLoginForm(const ClientPlatform& platform, const std::string& workingFolder, QWidget* parent = nullptr);

  // The server's address: an address or host name, the domain it was
  // resolved from (may be empty), the port.
  std::string serverIp;
  std::string serverDomain;
  int32_t serverPort = 8001;
  // The serial the login sends (never below 0 but for -2147483648).
  int32_t diskSerialNumber = 0;
  // How the address file read: a file that was unusable is offered for
  // correction in the address dialog.
  AddressFileRead::State addressFileState = AddressFileRead::Missing;

  QLineEdit* id;
  QLineEdit* password;
  QAction* loginAction;
  QAction* exitAction;
  QAction* helpAction;
  QPushButton* login;
  QPushButton* cancel;
  QPushButton* serverButton;
  QPushButton* tvButton;

  void loginActionExecute();
  void exitActionExecute();
  void helpActionExecute();
  void serverButtonClick();
  void tvButtonClick();
  void reject() override;

  // The file's path in the working folder.
  std::string addressFilePath() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void readAddress();
  // Takes the address the domain resolves to, as the address dialog does.
  void resolveDomain();

  const ClientPlatform& platform_;
  std::string workingFolder_;
};
