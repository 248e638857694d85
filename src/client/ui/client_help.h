#pragma once
// Help for the client's windows. The main window installs its platform and
// working folder for as long as it lives, so every window opens its page as
// the main window opens its own (openHelpPage), and a test sees the page
// through the platform's openDocument.
#include <QString>

#include <string>

#include "client/session/client_platform.h"

class ScopedClientHelp {
 public:
  ScopedClientHelp(ClientPlatform platform, std::string workingFolder);
  ~ScopedClientHelp();
  ScopedClientHelp(const ScopedClientHelp&) = delete;
  ScopedClientHelp& operator=(const ScopedClientHelp&) = delete;

  const ClientPlatform platform;
  const std::string workingFolder;
};

// Opens client_help/<page> with the help installed last; nothing when none
// is installed or the page is not there.
void openClientHelp(const QString& page);
