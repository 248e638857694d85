#pragma once
// The log line of a refused login.
#include <string>
#include <string_view>

// "<time> 登入失敗: <id> IP: <peer>", UTF-8. The id comes from the peer in
// Big5: control characters become spaces and a long id is cut, so one
// request makes one short line.
std::string refusedLoginLine(const std::string& time, std::string_view id, const char* peer);
