/*
 * Carries the login exchange. The client writes version, disk, id and password, and the server
 * reads them. The server answers with a status, followed by the Employee record and the heading
 * only when the status is positive.
 */
#include "shared/wire/login_wire.h"

#include "shared/wire/record_wire.h"

void writeLoginRequest(WWWconnection& con, const LoginRequest& request) {
  con.writeInt32(request.version);
  con.writeInt32(request.disk);
  con.writeString(std::string_view(request.id));
  con.writeString(std::string_view(request.password));
}

LoginRequest readLoginRequest(WWWconnection& con) {
  LoginRequest request;
  request.version = con.readInt32();
  // On a version mismatch, disk stays 0 and id and password stay empty.
  if (request.version != protocolVersion) return request;
  request.disk = con.readInt32();
  request.id = con.readString();
  con.keepRestOutOfLog();
  request.password = con.readString();
  return request;
}

LoginReply loginRefusal(int32_t status) {
  LoginReply reply;
  reply.status = status;
  return reply;
}

void writeLoginReply(WWWconnection& con, const LoginReply& reply) {
  con.writeInt32(reply.status);
  // A refusal is the status alone; readLoginReply stops at the same test.
  if (!reply.accepted()) return;
  writeEmployee(reply.employee, con);
  con.writeString(std::string_view(reply.heading));
}

LoginReply readLoginReply(WWWconnection& con) {
  LoginReply reply;
  reply.status = con.readInt32();
  if (!reply.accepted()) return reply;
  readEmployee(reply.employee, con);
  // A server without a heading may end the reply after the record.
  if (con.readCursor() < con.messageLength()) reply.heading = con.readString();
  return reply;
}
