/*
 * Builds the refused-login log line, turning the peer's Big5 id into UTF-8 and limiting it before
 * it is joined with the time and address.
 */
#include "server/handlers/session/refused_login_line.h"

#include "platform/big5.h"

namespace {

constexpr std::size_t longestLoggedId = 64;  // characters

bool startsCharacter(unsigned char byte) { return (byte & 0xC0) != 0x80; }

std::string printableId(std::string_view big5Id) {
  std::string text = big5ToUtf8(big5Id);
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (!startsCharacter(byte)) continue;
    // Only lead bytes are counted, so a 70-character id keeps 64 characters plus "...", whatever
    // their byte lengths.
    if (++characters > longestLoggedId) {
      text.resize(i);
      text += "...";
      break;
    }
    if (byte < 0x20 || byte == 0x7F) text[i] = ' ';
  }
  return text;
}

}  // namespace

std::string refusedLoginLine(const std::string& time, std::string_view id, const char* peer) {
  return time + " 登入失敗: " + printableId(id) + " IP: " + (peer ? peer : "");
}
