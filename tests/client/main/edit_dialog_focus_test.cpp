// Every small edit dialog opens with the cursor in its first field, so an
// agent can type at once; its buttons (made before the fields) come last.
#include <gtest/gtest.h>

#include <QDateTimeEdit>
#include <functional>
#include <memory>

#include "client/deals/ui/new_deal_dialogs.h"
#include "client/property/ui/event_form.h"
#include "client/tables/ui/building_form.h"
#include "client/tables/ui/contact_form.h"
#include "client/tables/ui/lookup_form.h"
#include "client/ui/big5_memo.h"
#include "shared/ui/big5_line_edit.h"
#include "support/qt_app.h"

namespace {

// The field pointer is taken before the dialog is moved into the unique_ptr, and it stays valid
// because moving the pointer does not move the dialog.
struct OpenedDialog {
  std::unique_ptr<RecordEditDialog> dialog;
  QWidget* firstField;
};

struct FocusCase {
  const char* name;
  // The name is used for the test's name, and `open` builds a new dialog with no parent for each
  // run.
  std::function<OpenedDialog()> open;
};

class EditDialogFocus : public testing::TestWithParam<FocusCase> {
 protected:
  // A Qt application has to exist before any dialog is built.
  void SetUp() override { ensureQtApp(); }
};

TEST_P(EditDialogFocus, OpensWithTheCursorInItsFirstField) {
  OpenedDialog opened = GetParam().open();
  opened.dialog->show();
  // Focus is read after show(). On a failure, the message names the class of the widget that got
  // focus instead.
  EXPECT_EQ(opened.dialog->focusWidget(), opened.firstField) << opened.dialog->focusWidget()->metaObject()->className();
}

// Each lambda keeps the field expected to hold focus: the name field for the table dialogs, the
// description for events and the deal date for both new-deal dialogs.
INSTANTIATE_TEST_SUITE_P(
    EveryEditDialog, EditDialogFocus,
    testing::Values(
        FocusCase{"Contact", [] { auto d = std::make_unique<TContactForm>(nullptr); QWidget* f = d->name; return OpenedDialog{std::move(d), f}; }},
        FocusCase{"Lookup", [] { auto d = std::make_unique<TLookupForm>(LookupTable::district, nullptr); QWidget* f = d->name; return OpenedDialog{std::move(d), f}; }},
        FocusCase{"Building", [] { auto d = std::make_unique<TBuildingForm>(nullptr); QWidget* f = d->name; return OpenedDialog{std::move(d), f}; }},
        FocusCase{"Event", [] { auto d = std::make_unique<TEventForm>(nullptr); QWidget* f = d->description; return OpenedDialog{std::move(d), f}; }},
        FocusCase{"SaleDeal", [] { auto d = std::make_unique<TDealForm>(nullptr); QWidget* f = d->transDate; return OpenedDialog{std::move(d), f}; }},
        FocusCase{"RentDeal", [] { auto d = std::make_unique<TRentDealForm>(nullptr); QWidget* f = d->transDate; return OpenedDialog{std::move(d), f}; }}),
    [](const testing::TestParamInfo<FocusCase>& info) { return std::string(info.param.name); });

}  // namespace
