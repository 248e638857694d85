/*
 * Keeps a stack of installed help settings and opens help pages with the newest of them.
 */
#include "client/ui/client_help.h"

#include <algorithm>
#include <vector>

#include "client/session/help_page.h"

namespace {

// Installed helps, the newest last; each leaves whenever it ends.
std::vector<const ScopedClientHelp*>& installedHelps() {
  // The newest install is the last element, and openClientHelp reads only back().
  static std::vector<const ScopedClientHelp*> helps;
  return helps;
}

}  // namespace

ScopedClientHelp::ScopedClientHelp(ClientPlatform platform, std::string workingFolder)
    : platform(std::move(platform)), workingFolder(std::move(workingFolder)) {
  installedHelps().push_back(this);
}

// Removes this install wherever it sits, so helps may end in any order and the next newest takes
// over.
ScopedClientHelp::~ScopedClientHelp() { std::erase(installedHelps(), this); }

void openClientHelp(const QString& page) {
  const std::vector<const ScopedClientHelp*>& helps = installedHelps();
  if (helps.empty()) return;
  openHelpPage(helps.back()->platform, helps.back()->workingFolder, page.toStdString());
}
