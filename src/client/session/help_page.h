#pragma once
// The client's help pages: files in "client_help" under the working folder,
// opened with the platform's document viewer when they are there.
#include <string>
#include <string_view>

#include "client/session/client_platform.h"

// <workingFolder>/client_help/<page>.
std::string helpPagePath(const std::string& workingFolder, std::string_view page);

// Whether the page is there. A folder that cannot be looked into (a name
// too long, a link that loops, no permission) counts as no page.
bool helpPageExists(const std::string& workingFolder, std::string_view page);

// Opens the page with the platform's viewer; false, with nothing opened,
// when the page is not there or the platform opens no documents.
bool openHelpPage(const ClientPlatform& platform, const std::string& workingFolder, std::string_view page);
