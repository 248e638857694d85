#pragma once
// The criteria panel of the main window: the lookup lists, the text and
// number boxes, the area kind, the sort order and the 尋找 and 清除 buttons.
// It holds no logic: the search reads its boxes and reacts to its signals.
#include <QWidget>

#include "client/search/property_condition.h"

class Big5LineEdit;
class QComboBox;
class QPushButton;

class PropertyCriteriaPanel : public QWidget {
  Q_OBJECT

 public:
  explicit PropertyCriteriaPanel(QWidget* parent = nullptr);

  // The boxes' texts (Big5) and the area kind; the lookups are left at 0
  // for the caller, who knows the rows behind the lists.
  PropertyCriteria typedCriteria() const;
  // Empties every text box (the lists keep their choices).
  void clearTexts();
  // The box of a number criterion, to give it the focus.
  Big5LineEdit* numberBox(NumberCriterion which) const;

  QComboBox* category;
  QComboBox* district;
  QComboBox* type;
  QComboBox* direction;
  QComboBox* detail;
  Big5LineEdit* building;
  QPushButton* searchBuildingButton;  // "F7 尋"
  Big5LineEdit* priceFrom;
  Big5LineEdit* priceTo;
  Big5LineEdit* rentFrom;
  Big5LineEdit* rentTo;
  QComboBox* areaType;  // 0 "建築", 1 "實用"
  Big5LineEdit* areaFrom;
  Big5LineEdit* areaTo;
  Big5LineEdit* averagePriceFrom;
  Big5LineEdit* averagePriceTo;
  Big5LineEdit* averageRentFrom;
  Big5LineEdit* averageRentTo;
  Big5LineEdit* floor;
  Big5LineEdit* unit;
  Big5LineEdit* hint;
  Big5LineEdit* ss;
  Big5LineEdit* key;
  Big5LineEdit* book;
  Big5LineEdit* remark;
  Big5LineEdit* contact;
  Big5LineEdit* tel;
  Big5LineEdit* ownerName;
  QComboBox* sortBy;
  QPushButton* queryButton;
  QPushButton* clearButton;

 signals:
  // A user's choice in a list, the area kind or the sort order; 尋找.
  void searchAsked();
  void clearAsked();
  // Enter in a box (or a lookup list): the focus has moved on already.
  void enterInCriteria();
  // Enter in `unit`.
  void enterInUnit();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void layOut();
  QList<QWidget*> enterMovesOn_;
};
