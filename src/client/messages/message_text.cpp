/*
 * Converts line ends between the memo's LF and the stored CR LF, cuts a list cell at its first
 * line end, and builds the header of a reply. Each function returns a new string.
 */
#include "client/messages/message_text.h"

std::string messageTextForWire(std::string_view memo) {
  std::string text;
  text.reserve(memo.size());
  for (std::size_t i = 0; i < memo.size(); ++i) {
    // A LF that already follows a CR is left alone, so "a\r\nb" stays the same while "a\nb"
    // becomes "a\r\nb".
    if (memo[i] == '\n' && (i == 0 || memo[i - 1] != '\r')) text += '\r';
    text += memo[i];
  }
  return text;
}

std::string messageTextForMemo(std::string_view stored) {
  std::string text;
  text.reserve(stored.size());
  for (std::size_t i = 0; i < stored.size(); ++i)
    if (!(stored[i] == '\r' && i + 1 < stored.size() && stored[i + 1] == '\n')) text += stored[i];
  return text;
}

std::string messageListLine(std::string_view text) {
  text = text.substr(0, text.find('\n'));
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  return std::string(text);
}

std::string replyMemo(std::string_view senderName, std::string_view answeredText) {
  std::string memo = "\n";
  memo += std::string(30, '-');
  memo += "\n回覆 ";
  memo += senderName;
  memo += " 以下的信息:\n";
  memo += answeredText;
  return memo;
}
