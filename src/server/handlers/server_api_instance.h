#pragma once
// The program's one connection server, over the program's one database and
// the full command table. Built on first use, destroyed at exit.
class TolvarServerApi;

TolvarServerApi& theServerApi();
