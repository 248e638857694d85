#pragma once
// The server settings dialog: port, automatic start, list page size, the
// number of clients served at a time and the heading printed on reports.
// The typed values are checked when the operator stores them; a refused
// value is named in a message and the dialog stays open.
#include <QDialog>

#include "shared/records/server_setup.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TServerSetupForm : public QDialog {
  Q_OBJECT

 public:
  explicit TServerSetupForm(QWidget* owner);
  ~TServerSetupForm() override;

  // Record -> dialog.
  void loadSettings(const ServerSetup& setup);
  // Dialog -> record. False, with the record as it was, when a value is refused.
  bool storeSettings(ServerSetup& setup) const;
  // The port as typed, or 0 when it is not a whole number.
  int typedPort() const;

  QLabel* noteLabel;
  QLabel* portLabel;
  QLineEdit* port;
  QCheckBox* autoStart;
  QLabel* maxCountLabel;
  QLineEdit* maxCount;
  QLabel* maxClientLabel;
  QLineEdit* maxClient;
  QLabel* headingLabel;
  QLineEdit* heading;
  QAction* YesAction;
  QAction* startAction;
  QAction* NoAction;
  QPushButton* YesButton;
  QPushButton* startServerButton;
  QPushButton* NoButton;

  void YesActionExecute();
  void startActionExecute();
  void NoActionExecute();

 public slots:
  // Esc goes to NoAction; what reaches here is the close box: cancel too.
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // The typed values over the stored ones, or the first refused value: its
  // message and its edit.
  struct Typed {
    ServerSetup settings;
    QString refusal;
    QLineEdit* refusedEdit;
  };
  Typed typedSettings(const ServerSetup& stored) const;
  // Closes with the result when every value is acceptable; otherwise says
  // which is not and puts the focus on it, its text selected.
  void closeWhenValid(int result);
};
