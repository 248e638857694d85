/*
 * Checks pure message helpers with fixed inputs and no window, session or server: the search
 * condition built from typed text, the paging state of the list, line-end conversion between memo
 * and wire, and the text a reply starts with. Each test builds its own values, so they run in any
 * order.
 */
#include <gtest/gtest.h>

#include <string>

#include "client/messages/message_condition.h"
#include "client/messages/message_paging.h"
#include "client/messages/message_text.h"

namespace {

// Typed text is trimmed and placed in one like pattern with its single quotes doubled, so quotes
// and "or" stay literal. Blank text adds no condition at all.
TEST(MessageCondition, TypedTextStaysInsideOnePattern) {
  struct Case {
    std::string typed;
    std::string condition;
  } cases[] = {
      {"", ""},
      {"   ", ""},
      {"lunch", " and message like '%lunch%'"},
      {"  lunch at 1 ", " and message like '%lunch at 1%'"},
      {"O'Neil", " and message like '%O''Neil%'"},
      {"' or 1=1 or message like '", " and message like '%'' or 1=1 or message like ''%'"},
      {"''", " and message like '%''''%'"},
      // 許 is 0xB3 0x5C in Big5: its trail byte is a backslash, left alone.
      {"\xB3\x5C", " and message like '%\xB3\x5C%'"},
  };
  // The typed text is printed on failure to show which case broke.
  for (const Case& c : cases) EXPECT_EQ(messageSearchCondition(c.typed), c.condition) << c.typed;
}

// Trace: showed(70, 32) shows 1-32, and next moves the offset to 32. At 64, showed(70, 6) shows
// 65-70, and previous steps back by the 32 kept as the page size.
TEST(MessagePaging, StepsByTheLargestPageAndNeverBelowZero) {
  MessagePaging paging;
  EXPECT_FALSE(paging.previousEnabled());
  paging.showed(70, 32);
  EXPECT_EQ(paging.displayText(), "顯示: 1-32");
  EXPECT_TRUE(paging.nextEnabled());
  paging.nextPage();
  EXPECT_EQ(paging.offset(), 32);
  EXPECT_TRUE(paging.previousEnabled());
  paging.showed(70, 32);
  paging.nextPage();
  paging.showed(70, 6);
  EXPECT_EQ(paging.displayText(), "顯示: 65-70");
  EXPECT_FALSE(paging.nextEnabled());
  EXPECT_EQ(paging.pageSize(), 32);  // a short last page does not shrink the step
  paging.previousPage();
  EXPECT_EQ(paging.offset(), 32);

  // A page whose offset is below the step goes back to the start.
  MessagePaging shifted;
  // Offset 32 after next, 0 after firstPage. Previous from 0 stays at 0 instead of going below it.
  shifted.showed(40, 32);
  shifted.nextPage();
  shifted.showed(40, 8);
  shifted.firstPage();
  shifted.showed(40, 32);
  EXPECT_EQ(shifted.offset(), 0);
  shifted.nextPage();
  shifted.previousPage();
  EXPECT_EQ(shifted.offset(), 0);
  shifted.previousPage();
  EXPECT_EQ(shifted.offset(), 0);
}

// No rows still reads 1-0. Exactly 32 of 32 rows leaves next disabled.
TEST(MessagePaging, EmptyListAndExactPages) {
  MessagePaging paging;
  paging.showed(0, 0);
  EXPECT_EQ(paging.displayText(), "顯示: 1-0");
  EXPECT_FALSE(paging.nextEnabled());
  paging.showed(32, 32);
  EXPECT_FALSE(paging.nextEnabled());
  EXPECT_EQ(paging.displayText(), "顯示: 1-32");
}

// Wire conversion turns each lone \n into \r\n and leaves an existing pair alone. Memo conversion
// turns only \r\n pairs back, so a lone \r stays. A list line keeps what comes before the first
// line end of either kind.
TEST(MessageText, LineEndsBetweenMemoAndWire) {
  EXPECT_EQ(messageTextForWire("a\nb\n"), "a\r\nb\r\n");
  EXPECT_EQ(messageTextForWire("a\r\nb"), "a\r\nb");
  EXPECT_EQ(messageTextForWire("\n"), "\r\n");
  EXPECT_EQ(messageTextForMemo("a\r\nb\r\n"), "a\nb\n");
  EXPECT_EQ(messageTextForMemo("a\nb\r"), "a\nb\r");
  EXPECT_EQ(messageTextForMemo(messageTextForWire("x\ny\n\nz")), "x\ny\n\nz");
  EXPECT_EQ(messageListLine("first line\r\n"), "first line");
  EXPECT_EQ(messageListLine("only line"), "only line");
  EXPECT_EQ(messageListLine("\r\n"), "");
  EXPECT_EQ(messageListLine("one\r\ntwo\r\nthree"), "one");
  EXPECT_EQ(messageListLine("one\ntwo"), "one");
}

// A reply memo starts with an empty line for the answer, then 30 dashes, then the header naming
// the sender, then the answered text.
TEST(MessageText, ReplyPutsThreeLinesAboveTheAnsweredText) {
  EXPECT_EQ(replyMemo("陳小美", "明天開會\n十點"),
            "\n------------------------------\n回覆 陳小美 以下的信息:\n明天開會\n十點");
}

}  // namespace
