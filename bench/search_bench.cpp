// The main window's property search on a large database: the time from the
// search action (尋找 with criteria and a sort, 查詢 by employee and date) to
// a filled result grid (rows, labels, paging actions), next to the bare list
// request with the same body over the same connection, read into rows and
// nothing more. The time to paint the whole grid afterwards is shown apart.
//
//   search_bench <folder holding a seeded Kestrelon.mem> [repetitions, default 31]
//
// Build the database first with seed_database; work on a copy of it.
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QPixmap>
#include <QTableWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "client/main/ui/main_form.h"
#include "client/search/property_condition.h"
#include "client/search/ui/property_criteria_panel.h"
#include "server/api/server_thread.h"
#include "server/api/tolvar_server_api.h"
#include "server/database/tolvar_database.h"
#include "server/handlers/command_table.h"
#include "server/handlers/session/server_log.h"
#include "server/handlers/session/session_registry.h"
#include "shared/records/register_tables.h"
#include "shared/ui/big5_line_edit.h"
#include "shared/ui/chinese_fonts.h"
#include "shared/ui/date_conversion.h"

namespace {

using Clock = std::chrono::steady_clock;

double millisSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

struct Case {
  const char* name;
  std::function<void(TMainForm&)> set;  // criteria and sort, as a user leaves them
  bool byEmployee = false;
};

void clearCriteria(TMainForm& form) {
  form.criteria->clearTexts();
  for (QComboBox* list : {form.criteria->category, form.criteria->district, form.criteria->type,
                          form.criteria->direction, form.criteria->detail, form.criteria->sortBy})
    list->setCurrentIndex(0);
  form.criteria->areaType->setCurrentIndex(0);
}

std::vector<Case> makeCases() {
  auto sorted = [](int sort) { return [sort](TMainForm& f) { f.criteria->sortBy->setCurrentIndex(sort); }; };
  return {
      {"every property, 樓盤", sorted(0)},
      {"every property, 售價 (逆)", sorted(6)},
      {"every property, 更改時間", sorted(13)},
      {"district, 面積 (順)", [](TMainForm& f) {
         f.criteria->district->setCurrentIndex(3);
         f.criteria->sortBy->setCurrentIndex(3);
       }},
      {"building text, 樓盤", [](TMainForm& f) { f.criteria->building->setText(QStringLiteral("海景")); }},
      {"price range, 尺價 (順)", [](TMainForm& f) {
         f.criteria->priceFrom->setText(QStringLiteral("300"));
         f.criteria->priceTo->setText(QStringLiteral("1,200"));
         f.criteria->sortBy->setCurrentIndex(7);
       }},
      {"net area and rent, 租金 (逆)", [](TMainForm& f) {
         f.criteria->areaType->setCurrentIndex(1);
         f.criteria->areaFrom->setText(QStringLiteral("500"));
         f.criteria->rentFrom->setText(QStringLiteral("10"));
         f.criteria->sortBy->setCurrentIndex(10);
       }},
      {"contact name, 鎖匙 (順)", [](TMainForm& f) {
         f.criteria->contact->setText(QStringLiteral("陳大文"));
         f.criteria->sortBy->setCurrentIndex(1);
       }},
      {"查詢: every employee, 30 days", [](TMainForm&) {}, true},
  };
}

// The request the window sends for the case, sent bare on the same session.
std::function<bool()> bareRequest(TMainForm& form, const Case& c) {
  if (c.byEmployee) {
    ChangedPropertyListRequest request;
    request.changed = {toDbDateTime(form.updateFrom->dateTime()).stamp, toDbDateTime(form.updateTo->dateTime()).stamp};
    return [&form, request] { return form.session.listChangedProperties(request).has_value(); };
  }
  const PropertyCriteria criteria = form.chosenCriteria();
  PropertyListRequest request;
  request.condition = buildPropertyCondition(criteria).text;
  request.grossArea = criteria.grossArea;
  request.sort = form.criteria->sortBy->currentIndex();
  return [&form, request] { return form.session.listProperties(request).has_value(); };
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: search_bench <folder with Kestrelon.mem> [repetitions]\n");
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::absolute(argv[1]);
  const int repetitions = argc > 2 ? std::max(3, std::atoi(argv[2])) : 31;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  installChineseFonts();

  registerRecordTables();
  tolvarDatabase db;
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  const bool opened = db.open("Kestrelon");
  std::filesystem::current_path(previous);
  if (!opened) {
    std::fprintf(stderr, "no database in %s\n", folder.c_str());
    return 1;
  }
  SessionRegistry logins;
  ServerLog log;
  HandlerContext handlers(logins, log);
  TolvarServerApi server(db, makeCommandTable(handlers));
  ServerThread serverThread(server, db, 2);
  if (!serverThread.start("localhost:0")) return 1;

  TMainForm form(folder.string(), ClientPlatform{});
  form.session.serverAddress = "127.0.0.1:" + std::to_string(server.port());
  form.session.loginId = "ADMIN";
  form.session.loginPassword = "QARVO";
  if (!form.session.connect()) return 1;
  const LoginResult login = form.session.login();
  if (login.outcome != LoginResult::Accepted) return 1;
  form.session.adoptLogin(login);
  form.session.fetchCurrentEmployee();
  form.enableByPermissions();
  form.loadLookupLists();
  // Not shown (that would start the login loop): the grid is painted into
  // an image of the size it has on a maximised window.
  form.grid->resize(1500, 620);
  QPixmap painted(form.grid->size());

  std::printf("%-34s %8s %9s %9s %6s %12s\n", "case", "total", "bare ms", "window ms", "ratio", "+ paint ms");
  for (const Case& c : makeCases()) {
    clearCriteria(form);
    c.set(form);
    const std::function<bool()> bare = bareRequest(form, c);
    const auto search = [&] {
      if (c.byEmployee)
        form.queryEmployeeButtonClick();
      else
        form.queryButtonClick();
    };
    std::vector<double> window, painting, direct;
    for (int i = 0; i < repetitions; ++i) {
      // Alternating which goes first, so neither always finds the caches warm.
      for (int turn = 0; turn < 2; ++turn) {
        const Clock::time_point start = Clock::now();
        if ((i + turn) % 2 == 0) {
          search();
          window.push_back(millisSince(start));
        } else {
          if (!bare()) return 1;
          direct.push_back(millisSince(start));
        }
      }
    }
    for (int i = 0; i < repetitions; ++i) {
      search();
      const Clock::time_point start = Clock::now();
      form.grid->render(&painted);
      painting.push_back(millisSince(start));
    }
    const double d = median(direct);
    const double w = median(window);
    std::printf("%-34s %8s %9.2f %9.2f %6.2f %12.2f%s\n", c.name,
                form.totalRecord->text().mid(4).toUtf8().constData(), d, w, w / d, median(painting),
                w <= 1.3 * d ? "" : "  MISS");
    std::fflush(stdout);
  }
  form.session.logout();
  serverThread.stop();
  db.close();
  return 0;
}
