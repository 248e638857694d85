// Laying pages out measures texts in their fonts, which needs the one Qt
// application of the program before the first test.
#include <gtest/gtest.h>

#include "support/qt_app.h"

namespace {

class QtFirst : public testing::Environment {
 public:
  void SetUp() override { ensureQtApp(); }
};

const testing::Environment* const qtFirst = testing::AddGlobalTestEnvironment(new QtFirst);

}  // namespace
