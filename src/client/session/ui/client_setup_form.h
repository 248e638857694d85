#pragma once
// The address dialog "伺服器設定": the server's address, or a domain name
// resolved to it on Enter, the port, and the volume serial this client logs
// in with.
#include <QDialog>

#include "client/session/client_platform.h"

class QAction;
class QLineEdit;

class TClientSetupForm : public QDialog {
  Q_OBJECT

 public:
  TClientSetupForm(const ClientPlatform& platform, const std::string& workingFolder, QWidget* parent = nullptr);

  QLineEdit* domain;
  QLineEdit* ip;
  QLineEdit* port;
  QLineEdit* hdsn;
  QAction* saveAction;
  QAction* cancelAction;
  QAction* helpAction;

  // Enter in `domain`: resolves it and puts the first address into `ip`.
  void domainKeyPress();
  void saveActionExecute();
  void cancelActionExecute();
  void helpActionExecute();
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  const ClientPlatform& platform_;
  std::string workingFolder_;
};
