// The property editor on a 1024 x 768 screen, as drawn by the real client:
// it lies on the screen whole, its boxes show a four-character type, the
// longest rates and land-search numbers, a land-search date and a contact
// with a phone number whole, its contact list two phone numbers and its 摘要
// the selected event's summary, and the sale-deal window opened from its 成交
// tab draws its texts as large as the same window opened from the sale-deal
// list. With KESTRELON_E2E_SHOTS set, the windows are kept as pictures to be
// looked at.
#include <QImage>

#include <algorithm>
#include <vector>

#include "agency_office.h"
#include "platform/big5.h"

namespace e2e {
namespace {

using std::chrono::seconds;

// Text is drawn black; frames, arrows' shading and backgrounds are lighter.
bool ink(QRgb pixel) { return qGray(pixel) < 110; }

// The width from the first to the last column holding ink inside the area.
int inkWidth(const QImage& image, const QRect& area) {
  int first = -1, last = -1;
  for (int x = area.left(); x <= area.right(); ++x)
    for (int y = area.top(); y <= area.bottom(); ++y)
      if (ink(image.pixel(x, y))) {
        if (first < 0) first = x;
        last = x;
        break;
      }
  return first < 0 ? 0 : last - first + 1;
}

// The heights of the bands of rows holding ink in the area, top to bottom:
// one per line of text.
std::vector<int> lineHeights(const QImage& image, const QRect& area) {
  std::vector<int> heights;
  int run = 0;
  for (int y = area.top(); y <= area.bottom() + 1; ++y) {
    bool any = false;
    for (int x = area.left(); y <= area.bottom() && x <= area.right() && !any; ++x) any = ink(image.pixel(x, y));
    if (any) {
      ++run;
    } else if (run > 0) {
      heights.push_back(run);
      run = 0;
    }
  }
  return heights;
}

// The height most lines of text of the window's left third have: the size
// its labels and boxes draw their texts at.
int usualLineHeight(const QImage& window) {
  std::vector<int> heights = lineHeights(window, QRect(0, 0, window.width() / 3, window.height()));
  if (heights.empty()) return 0;
  std::nth_element(heights.begin(), heights.begin() + heights.size() / 2, heights.end());
  return heights[heights.size() / 2];
}

class EditorTextsWalk : public AgencyOffice {
 protected:
  QSize screenSize() const override { return {1024, 768}; }

  // The flat whose texts the agency met cut, with a sale of its own.
  void seedTheFlat() {
    Type estateType;
    estateType.name = big5("私人屋苑");
    const int32_t estate = addThroughServer("Type", estateType);
    ASSERT_GT(estate, 0);
    Property flat = flatInKeptBuilding("8", "A", 700, 520);
    flat.type = dbReference<Type>(estate);
    flat.tax_id = "1234-56-78901-234";
    flat.check_id = "22010100123456";
    flat.checkDate = big5("2026年11月30日");
    flat.contact = big5("黃太 9012 3456");
    flat.price = 650;
    Contact caller;
    caller.name = big5("陳生");
    caller.tel = "9012 3456 / 2345 0000";
    Event viewing;
    viewing.transDate = dbDateTime::current();
    viewing.description = big5("客人陳生約星期六下午睇樓, 出價4,300萬.");
    const int32_t oid = addPropertyThroughServer(flat, {caller}, {viewing});
    ASSERT_GT(oid, 0);
    History sale;
    sale.property = dbReference<Property>(oid);
    sale.transDate = dbDateTime::current();
    sale.price = 640;
    sale.buy = "MR WONG";
    sale.sell = "MS LEE";
    ASSERT_GT(addDealThroughServer(*admin, "HistoryAdd", sale), 0);
  }

  // The window as it is drawn now, kept under this name when pictures are kept.
  QImage drawn(const XWindow& window, const char* name) {
    shot(window, name);
    const std::filesystem::path file = root->path() / name;
    EXPECT_TRUE(screen->saveShot(window, file))
        << name << " at " << window.x << "," << window.y << " " << window.width << "x" << window.height;
    return QImage(QString::fromStdString(file.string()));
  }

  // The sale-deal window that opens next: the usual height of its lines.
  int saleWindowLineHeight(const char* name) {
    const XWindow deal = waitForWindow(QStringLiteral("^樓盤成交記錄$"));
    EXPECT_TRUE(keyboardIn(deal));
    EXPECT_TRUE(QRect(QPoint(0, 0), screenSize()).contains(QRect(deal.x, deal.y, deal.width, deal.height)))
        << name << " lies off the screen at " << deal.x << "," << deal.y << " " << deal.width << "x" << deal.height;
    const int height = usualLineHeight(drawn(deal, name));
    keys(deal, QStringLiteral("Escape"));
    EXPECT_TRUE(screen->waitUntilGone(deal, patience(seconds(30))));
    return height;
  }
};

TEST_F(EditorTextsWalk, TheEditorLiesOnTheScreenItsTextsShowWholeAndTheSaleWindowKeepsItsFont) {
  ASSERT_NO_FATAL_FAILURE(startServer());
  ASSERT_NO_FATAL_FAILURE(keepLookupLists());
  ASSERT_NO_FATAL_FAILURE(seedTheFlat());
  endSeeding();
  ASSERT_NO_FATAL_FAILURE(startClient());
  const XWindow mainWindow = logInAsAdministrator();
  ASSERT_FALSE(HasFailure());

  // Every flat: Enter in the empty 層數 box searches; F3 opens the first.
  ASSERT_TRUE(screen->click(mainWindow, 550, 73));
  keys(mainWindow, QStringLiteral("Return"));
  keys(mainWindow, QStringLiteral("F3"));
  const XWindow editor = waitForWindow(QStringLiteral("^樓盤資料$"));
  ASSERT_TRUE(keyboardIn(editor));
  EXPECT_GE(editor.x, 0);
  EXPECT_GE(editor.y, 0);
  EXPECT_LE(editor.x + editor.width, 1024);
  EXPECT_LE(editor.y + editor.height, 768);
  // The event's row: its summary goes to 摘要 at the foot, drawn once the
  // client has had the click.
  ASSERT_TRUE(screen->click(editor, 60, 450));
  const QRect summaryArea(480, 694, 356, 20);
  QImage shown;
  StoredRows::waitFor(
      [&] {
        shown = drawn(editor, "editor_whole_texts.png");
        return inkWidth(shown, summaryArea) > 0;
      },
      patience(seconds(10)));
  // The texts' widths at the client's font (細明體 16 px, drawn by AR PL
  // UMing) less a little for anti-aliasing; a cut text is shorter by a glyph
  // or more. The areas lie between each box's label and what follows it.
  const struct {
    const char* text;
    QRect area;
    int leastWidth;
  } boxes[] = {
      {"屋型 私人屋苑", QRect(199, 12, 74, 20), 60},
      {"差餉編號 1234-56-78901-234", QRect(92, 252, 220, 18), 126},
      {"查冊日 2026年11月30日", QRect(408, 252, 236, 18), 104},
      {"查冊編號 22010100123456", QRect(92, 282, 220, 18), 104},
      {"聯絡人 黃太 9012 3456", QRect(408, 282, 236, 18), 106},
      {"電話 9012 3456 / 2345 0000", QRect(762, 48, 244, 16), 158},
      {"摘要 客人陳生約星期六下午睇樓, 出價4,300萬.", summaryArea, 290},
  };
  for (const auto& box : boxes)
    EXPECT_GE(inkWidth(shown, box.area), box.leastWidth) << box.text << " is cut";

  // 成交 tab, its one row, 查看.
  ASSERT_TRUE(screen->click(editor, 90, 401));
  ASSERT_TRUE(screen->click(editor, 60, 450));
  ASSERT_TRUE(screen->click(editor, 559, 430));
  const int fromEditor = saleWindowLineHeight("sale_window_from_editor.png");
  ASSERT_TRUE(keyboardIn(editor));
  keys(editor, QStringLiteral("Escape"));
  ASSERT_TRUE(screen->waitUntilGone(editor, patience(seconds(30))));

  // 成交記錄, F3: the same deal from the list.
  ASSERT_TRUE(screen->click(mainWindow, 388, 15));
  const XWindow list = waitForWindow(QStringLiteral("^成交記錄列表$"));
  keys(list, QStringLiteral("F3"));
  const int fromList = saleWindowLineHeight("sale_window_from_list.png");
  EXPECT_GT(fromList, 10);
  EXPECT_EQ(fromEditor, fromList) << "the sale-deal window opened from the editor draws its texts at another size";
  keys(list, QStringLiteral("Escape"));
  ASSERT_TRUE(screen->waitUntilGone(list, patience(seconds(30))));
}

}  // namespace
}  // namespace e2e
