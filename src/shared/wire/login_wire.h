#pragma once
// The login command (command::login). Request: the 4-byte protocol version,
// the 4-byte disk number (the client drive's volume serial), the id and the
// password. Reply: the employee's oid, the Employee record and the heading
// text; or loginReply::refused or loginReply::wrongVersion alone.
#include <cstdint>
#include <string>

#include "shared/protocol/connection.h"
#include "shared/protocol/protocol.h"
#include "shared/records/employee.h"

struct LoginRequest {
  int32_t version = protocolVersion;
  int32_t disk = 0;
  std::string id{};
  std::string password{};
};

void writeLoginRequest(WWWconnection& con, const LoginRequest& request);
// The rest after the version is read only when the version is this
// program's: another version may lay it out differently. A log of the
// request never holds the password (keepRestOutOfLog).
LoginRequest readLoginRequest(WWWconnection& con);

struct LoginReply {
  int32_t status = loginReply::refused;  // the employee's oid when accepted (> 0)
  Employee employee{};                     // accepted only
  std::string heading{};                   // accepted only
  bool accepted() const { return status > 0; }
};

// A reply that refuses: loginReply::refused or loginReply::wrongVersion.
LoginReply loginRefusal(int32_t status);

void writeLoginReply(WWWconnection& con, const LoginReply& reply);
LoginReply readLoginReply(WWWconnection& con);
