#pragma once
// The session commands and the two raw file downloads of the command table:
//   0  sendClientProgram  the client program file, compressed, raw reply
//   1  handleLogin        protocol version, disk number, id, password
//   2  sendLatestBackup   the newest automatic backup archive, raw reply
//   10 handleKeepAlive    one text, no reply
//   11 handleLogout       ends the session and the connection; also run
//                         whenever a connection ends
// A raw reply is a 4-byte size, then, when the size is not 0, the file name
// as a NUL-terminated text and that many bytes; none of it is framed.
#include "shared/protocol/protocol.h"

class HandlerContext;
class WWWconnection;

// The client program in the working folder, sent under this name.
constexpr const char* clientProgramName = "KestrelonClient";

bool handleLogin(WWWconnection& con, HandlerContext& context);
bool handleKeepAlive(WWWconnection& con);
bool handleLogout(WWWconnection& con, HandlerContext& context);
bool sendClientProgram(WWWconnection& con);
bool sendLatestBackup(WWWconnection& con);
