// Help pages as every client window opens them: through the platform's
// document viewer when the page is there; a page that is missing, or a
// folder that cannot be looked into, opens nothing and throws nothing.
#include "client/session/help_page.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

struct HelpCase {
  const char* what;
  // Prepares the working folder; returns the folder the client works in.
  std::function<std::string(const fs::path& root)> prepare;
  bool viewer;
  bool opens;
};

fs::path writePage(const fs::path& root) {
  fs::create_directories(root / "client_help");
  std::ofstream(root / "client_help" / "index.htm") << "<p>";
  return root;
}

TEST(HelpPage, OpensOnlyAPageThatIsThere) {
  const HelpCase cases[] = {
      {"the page is there", [](const fs::path& root) { return writePage(root).string(); }, true, true},
      {"no page", [](const fs::path& root) { return root.string(); }, true, false},
      {"no help folder, a file in its place",
       [](const fs::path& root) {
         std::ofstream(root / "client_help") << "x";
         return root.string();
       },
       true, false},
      {"a page that links to itself",
       [](const fs::path& root) {
         fs::create_directories(root / "client_help");
         fs::create_symlink(root / "client_help" / "index.htm", root / "client_help" / "index.htm");
         return root.string();
       },
       true, false},
      {"a working folder whose name is too long",
       [](const fs::path& root) { return (root / std::string(300, 'a')).string(); }, true, false},
      {"no document viewer", [](const fs::path& root) { return writePage(root).string(); }, false, false},
  };
  for (const HelpCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder root("kestrelon-help");
    const std::string folder = c.prepare(root.path());
    std::vector<std::string> opened;
    ClientPlatform platform;
    if (c.viewer) platform.openDocument = [&](const std::string& document) { opened.push_back(document); };

    bool result = !c.opens;
    EXPECT_NO_THROW(result = openHelpPage(platform, folder, "index.htm"));
    EXPECT_EQ(result, c.opens);
    const std::vector<std::string> expected{folder + "/client_help/index.htm"};
    EXPECT_EQ(opened, c.opens ? expected : std::vector<std::string>{});
    EXPECT_NO_THROW(EXPECT_EQ(helpPageExists(folder, "index.htm"), c.opens || !c.viewer));
  }
}

}  // namespace
