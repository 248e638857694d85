#pragma once
// The addresses under which clients reach this server, for the log.
#include <string>

// Every IPv4 address of this host's name, dotted, joined with " OR "; the
// empty text when the name cannot be looked up.
std::string hostAddressList();

// Where the client program is fetched: command 0 sends it from this server,
// so each host address with the listening port ("localhost:port" when the
// name cannot be looked up), joined with " OR ".
std::string clientDownloadAddress(int port);
