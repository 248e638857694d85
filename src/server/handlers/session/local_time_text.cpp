/*
 * Turns a time_t into local date-and-time text with localtime_r and strftime; the "current"
 * variant passes std::time.
 */
#include "server/handlers/session/local_time_text.h"

std::string localTimeText(std::time_t time) {
  std::tm parts{};
  localtime_r(&time, &parts);
  char text[32];
  const std::size_t length = std::strftime(text, sizeof text, "%Y/%m/%d %H:%M:%S", &parts);
  return std::string(text, length);
}

std::string currentLocalTimeText() { return localTimeText(std::time(nullptr)); }
