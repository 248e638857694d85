#pragma once
// The date-and-time text the server window shows for "now": in the login
// list and at the start of its log lines.
#include <ctime>
#include <string>

// Local time as "yyyy/MM/dd hh:mm:ss".
std::string localTimeText(std::time_t time);
std::string currentLocalTimeText();
