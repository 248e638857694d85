#pragma once
// The program's one connection server, over the program's one database and
// the full command table, and the handlers' context it serves with (the
// login list, the log, the page size). Built on first use, destroyed at exit.
class HandlerContext;
class TolvarServerApi;

HandlerContext& theHandlerContext();
TolvarServerApi& theServerApi();
