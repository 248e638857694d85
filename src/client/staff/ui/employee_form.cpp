/*
 * Builds and runs the 員工資料 editor for one employee. fillForm copies a record into the controls,
 * and saveActionExecute checks them through checkEmployeeEntries and a Big5 test of the remark.
 * The dialog closes with OK only when both checks pass, and after that fillRecord copies the
 * controls back. The permission list maps item k to bit k of the mask in both directions, and
 * version_ carries the record's version from fillForm to fillRecord. F4, Esc and F1 drive save,
 * cancel and help through QActions, which also back the buttons.
 */
#include "client/staff/ui/employee_form.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "client/staff/employee_entries.h"
#include "client/staff/ui/staff_messages.h"
#include "client/ui/client_help.h"
#include "client/ui/list_window.h"
#include "client/ui/typed_entries.h"
#include "shared/records/permissions.h"
#include "shared/ui/big5_line_edit.h"
#include "shared/ui/big5_text.h"
#include "shared/ui/form_building.h"
#include "shared/ui/message_boxes.h"
#include "shared/ui/modal_results.h"

namespace {

constexpr int permissionColumns = 3;
constexpr int permissionItemWidth = 150;
constexpr int permissionItemHeight = 22;

}  // namespace

TEmployeeForm::TEmployeeForm(QWidget* owner) : QDialog(owner) {
  setWindowTitle(QStringLiteral("員工資料"));
  keepsTypedEntries(*this);
  setFont(formFont(16, false));
  resize(800, 600);
  // buildControls must run first: it installs the dialog's QVBoxLayout, which the static_cast of
  // layout() below relies on.
  buildControls();
  saveAction = dialogAction(*this, QStringLiteral("儲存 F4"), Qt::Key_F4);
  saveAction->setToolTip(QStringLiteral("儲存資料"));
  cancelAction = dialogAction(*this, QStringLiteral("取消 Esc"), Qt::Key_Escape);
  helpAction = dialogAction(*this, QStringLiteral("說明 F1"), Qt::Key_F1);
  connect(saveAction, &QAction::triggered, this, &TEmployeeForm::saveActionExecute);
  connect(cancelAction, &QAction::triggered, this, &TEmployeeForm::cancelActionExecute);
  connect(helpAction, &QAction::triggered, this, &TEmployeeForm::helpActionExecute);

  saveButton = actionButton(saveAction, this);
  cancelButton = actionButton(cancelAction, this);
  helpButton = actionButton(helpAction, this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton* button : {saveButton, cancelButton, helpButton}) {
    // No button becomes the default, so Enter reaches keyPressEvent and moves the focus.
    button->setAutoDefault(false);
    button->setMinimumSize(110, 32);
    buttons->addWidget(button);
  }
  static_cast<QVBoxLayout*>(layout())->addLayout(buttons);
  if (owner) centreOnOwner(*this);
}

void TEmployeeForm::buildControls() {
  id = new Big5LineEdit(this, true);
  password = new Big5LineEdit(this, true);
  maskAsPassword(*password);
  name = new Big5LineEdit(this);
  telephone = new Big5LineEdit(this);
  email = new Big5LineEdit(this);
  remark = new QPlainTextEdit(this);
  remark->setFixedHeight(90);
  remark->setTabChangesFocus(true);

  permission = new QListWidget(this);
  // Items run in rows of three, so all fifteen show without scrolling.
  permission->setFlow(QListView::LeftToRight);
  permission->setWrapping(true);
  permission->setResizeMode(QListView::Adjust);
  permission->setGridSize(QSize(permissionItemWidth, permissionItemHeight));
  permission->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  permission->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // This rounds up: 15 items in rows of 3 give 5 rows, so the box is 458 by 118 pixels.
  const int rows = (static_cast<int>(permissionItems.size()) + permissionColumns - 1) / permissionColumns;
  permission->setFixedSize(permissionItemWidth * permissionColumns + 8, permissionItemHeight * rows + 8);
  for (std::size_t k = 0; k < permissionItems.size(); ++k) {
    auto* item = new QListWidgetItem(QString::fromUtf8(permissionItems[k].text), permission);
    item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    // A new employee starts with every item ticked; fillForm clears the items an existing record
    // lacks.
    item->setCheckState(Qt::Checked);
  }

  hdsn = new Big5LineEdit(this, true);
  // 0 means the employee may log in from any computer, as the note beside the box says.
  hdsn->setText(QStringLiteral("0"));
  hdsn->setFixedWidth(160);

  auto* fields = new QGridLayout;
  fields->setColumnStretch(1, 1);
  int row = 0;
  auto addRow = [&](const char* label, QWidget* field, Qt::Alignment alignment = Qt::AlignRight | Qt::AlignVCenter) {
    QLabel* caption = plainLabel(QString::fromUtf8(label), this);
    caption->setAlignment(alignment);
    fields->addWidget(caption, row, 0);
    fields->addWidget(field, row, 1);
    ++row;
  };
  addRow("登入編號:", id);
  addRow("登入密碼:", password);
  addRow("員工名稱:", name);
  addRow("聯絡電話:", telephone);
  addRow("電郵:", email);
  addRow("備註:", remark, Qt::AlignRight | Qt::AlignTop);
  addRow("權限:", permission, Qt::AlignRight | Qt::AlignTop);
  auto* serialRow = new QWidget(this);
  auto* serialLayout = new QHBoxLayout(serialRow);
  serialLayout->setContentsMargins(0, 0, 0, 0);
  serialLayout->addWidget(hdsn);
  QLabel* note = plainLabel(QStringLiteral("註: 硬碟編號是員工可以登入的硬碟編號, 0 代表任何電腦可以登入."), serialRow);
  note->setWordWrap(true);
  serialLayout->addWidget(note, 1);
  addRow("硬碟編號:", serialRow);

  auto* whole = new QVBoxLayout(this);
  whole->addLayout(fields);
  whole->addStretch();
  for (QWidget* field : {static_cast<QWidget*>(id), static_cast<QWidget*>(password), static_cast<QWidget*>(name),
                         static_cast<QWidget*>(telephone), static_cast<QWidget*>(email),
                         static_cast<QWidget*>(remark), static_cast<QWidget*>(permission)})
    field->setMinimumWidth(200);
  // The tab order follows the rows from top to bottom and ends in the drive serial box.
  setTabOrder(id, password);
  setTabOrder(password, name);
  setTabOrder(name, telephone);
  setTabOrder(telephone, email);
  setTabOrder(email, remark);
  setTabOrder(remark, permission);
  setTabOrder(permission, hdsn);
}

void TEmployeeForm::fillForm(const Employee& record) {
  id->setBig5Text(record.id);
  name->setBig5Text(record.name);
  remark->setPlainText(fromBig5(record.remark));
  email->setBig5Text(record.email);
  telephone->setBig5Text(record.telephone);
  password->setBig5Text(record.password);
  hdsn->setText(QString::number(record.hdsn));
  // The version that was read is kept, so fillRecord sends the same version back with the update;
  // a new record keeps 0.
  version_ = record.version;
  // Item k shows bit k of the mask. For example, permission 5 ticks items 0 and 2 and clears the
  // rest.
  for (int k = 0; k < permission->count(); ++k)
    permission->item(k)->setCheckState((record.permission >> k) & 1 ? Qt::Checked : Qt::Unchecked);
}

int32_t TEmployeeForm::tickedPermissions() const {
  int32_t mask = 0;
  for (int k = 0; k < permission->count(); ++k)
    if (permission->item(k)->checkState() == Qt::Checked) mask |= int32_t{1} << k;
  return mask;
}

void TEmployeeForm::fillRecord(Employee& record) const {
  record.id = id->big5Text();
  record.name = name->big5Text();
  record.password = password->big5Text();
  // The save check has already refused a remark without a Big5 form, so after OK the empty
  // fallback is not taken.
  record.remark = toBig5(remark->toPlainText()).value_or(std::string());
  record.email = email->big5Text();
  record.telephone = telephone->big5Text();
  // The save check has also parsed the serial, so after OK the fallback 0 is not taken either.
  record.hdsn = parseDriveSerial(hdsn->text().toStdString()).value_or(0);
  record.version = version_;
  record.permission = tickedPermissions();
}

void TEmployeeForm::saveActionExecute() {
  // These texts are kept in locals because EmployeeEntries holds string_views into them; they are
  // UTF-8, as the checks expect.
  const std::string idText = id->text().toStdString();
  const std::string nameText = name->text().toStdString();
  const std::string serialText = hdsn->text().toStdString();
  const EmployeeEntryFault fault =
      checkEmployeeEntries({idText, nameText, serialText, tickedPermissions(), ownRow});
  QWidget* focus = nullptr;
  switch (fault) {
    case EmployeeEntryFault::none: break;
    case EmployeeEntryFault::blankId: focus = id; break;
    case EmployeeEntryFault::blankName: focus = name; break;
    case EmployeeEntryFault::badDriveSerial: focus = hdsn; break;
    case EmployeeEntryFault::ownLoginRemoved:
    case EmployeeEntryFault::ownManagingRemoved: focus = permission; break;
  }
  // The remark is checked only when every field has passed, so a field fault is reported before
  // the remark.
  if (!focus && !toBig5(remark->toPlainText())) {
    showInfo(staffMessage::remarkNotStorable, this);
    remark->setFocus();
    return;
  }
  if (focus) {
    showInfo(QString::fromUtf8(employeeEntryFaultText(fault)), this);
    focus->setFocus();
    return;
  }
  done(ModalResult::ok);
}

// Opens setting.htm, the same help page the employee list opens.
void TEmployeeForm::helpActionExecute() { openClientHelp(QStringLiteral("setting.htm")); }

void TEmployeeForm::keyPressEvent(QKeyEvent* event) {
  // A focused button gets Enter first; only then does Enter move to the next control, and other
  // keys go to QDialog.
  if (pressFocusedButton(*this, event)) return;
  if (isEnterPress(event)) {
    focusNextChild();
    return;
  }
  QDialog::keyPressEvent(event);
}
