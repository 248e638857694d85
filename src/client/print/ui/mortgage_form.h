#pragma once
// The mortgage calculator "按揭計算機": monthly instalments of a loan for
// interest rates in steps of 0.125 points (rows) and terms of 5 to 30 years
// (columns). The property editor opens it with the price as the total and
// 70 per cent of it as the loan, runs queryActionExecute once and shows it
// modally; it talks to no server.
#include <QDialog>

#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class TMortgageForm : public QDialog {
  Q_OBJECT

 public:
  explicit TMortgageForm(QWidget* owner);
  ~TMortgageForm() override;

  // The heading printed on the first line of the printout (the login's).
  void setPrintHeading(const QString& heading) { printHeading_ = heading; }

  QLineEdit* total;
  QLineEdit* rate;
  QLineEdit* amount;
  QLineEdit* from;
  QLineEdit* to;
  QAction* queryAction;
  QAction* printAction;
  QAction* closeAction;
  QPushButton* queryButton;
  QPushButton* printButton;
  QPushButton* closeButton;
  QTableWidget* grid;

  void queryActionExecute();
  // Enter in total, rate, from or to: the loan from the total and the ratio.
  void totalKeyPress();
  // Enter in amount: the total from the loan and the ratio.
  void amountKeyPress();
  void printActionExecute();
  void closeActionExecute();

 public slots:
  void reject() override;

 protected:
  // Enter on a focused button presses it.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // The rates and the loan as typed, each checked; nothing (after saying
  // why) when one is refused.
  struct Query {
    double fromPercent;
    double toPercent;
    double loan;
  };
  std::optional<Query> typedQuery(const QString& loanText);
  std::optional<int> typedWhole(const QLineEdit& box);
  void showTable(const Query& query);
  void buildControls();

  QString printHeading_;
};
