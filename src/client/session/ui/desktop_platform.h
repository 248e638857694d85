#pragma once
// The client's platform calls with the desktop's document viewer.
#include "client/session/client_platform.h"

ClientPlatform desktopClientPlatform();
