#pragma once
// Message texts between the dialog's memo and the wire. The memo separates
// lines with LF; stored messages separate them with CR LF, as the server's
// list expects when it cuts a message at its first line.
#include <string>
#include <string_view>

// The memo's text (UTF-8, LF) as it is stored (CR LF).
std::string messageTextForWire(std::string_view memo);
// A stored text (CR LF or LF) as the memo shows it (LF).
std::string messageTextForMemo(std::string_view stored);
// The list's "信息" cell: the text up to its first line end (the server
// sends a message's first line with its line feed).
std::string messageListLine(std::string_view text);
// The memo of an answer: an empty line, a line of 30 dashes and
// "回覆 " + sender + " 以下的信息:" above the answered text.
std::string replyMemo(std::string_view senderName, std::string_view answeredText);
