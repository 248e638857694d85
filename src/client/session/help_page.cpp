#include "client/session/help_page.h"

#include <filesystem>
#include <system_error>

std::string helpPagePath(const std::string& workingFolder, std::string_view page) {
  std::string path = workingFolder;
  path += "/client_help/";
  path += page;
  return path;
}

// The error-code form: the throwing one would carry a refusal of the file
// system out of a window's key handler.
bool helpPageExists(const std::string& workingFolder, std::string_view page) {
  std::error_code error;
  return std::filesystem::exists(helpPagePath(workingFolder, page), error);
}

bool openHelpPage(const ClientPlatform& platform, const std::string& workingFolder, std::string_view page) {
  if (!platform.openDocument || !helpPageExists(workingFolder, page)) return false;
  platform.openDocument(helpPagePath(workingFolder, page));
  return true;
}
