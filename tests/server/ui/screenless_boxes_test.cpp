// A program without a screen answers every box with its default button and
// writes the box's text to standard error.
#include <gtest/gtest.h>

#include "server/ui/screenless_boxes.h"
#include "server/ui/server_setup_form.h"
#include "shared/ui/message_boxes.h"
#include "shared/ui/modal_results.h"
#include "support/qt_app.h"

namespace {

TEST(ScreenlessBoxes, EachBoxIsAnsweredWithItsDefaultButtonAndItsTextGoesToStandardError) {
  ensureQtApp();
  EXPECT_TRUE(runsWithoutScreen());
  ScopedModalAnswerer answerer(answerWithDefaultButton);

  testing::internal::CaptureStderr();
  showInfo(QStringLiteral("資料庫不能同時開啟."), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "資料庫不能同時開啟.\n");

  testing::internal::CaptureStderr();
  EXPECT_FALSE(confirmYesNo(QStringLiteral("取代它嗎?"), nullptr));
  EXPECT_TRUE(confirmYesNo(QStringLiteral("取代它嗎?"), nullptr, true));
  TServerSetupForm settings(nullptr);
  EXPECT_EQ(execModal(settings), ModalResult::cancel) << "the focus is on an edit, not a button";
  testing::internal::GetCapturedStderr();
}

}  // namespace
