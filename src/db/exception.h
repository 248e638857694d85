#pragma once
// Failures of the database layer and of the protocol framing are raised as
// dbException, so one handler catches both.
#include <exception>
#include <string>

class dbException : public std::exception {
 public:
  // Codes used by the layer; 0 is also what the framing raises.
  enum Code { NoCurrentRecord = 0, SocketError = -1, BrokenConnection = -4,
              QueryError = -10, NotAttached = -11, ReadOnlyTransaction = -12,
              DatabaseError = -13, LockError = -14 };

  explicit dbException(int code, std::string message = {})
      : code_(code), message_(std::move(message)) {}

  int getErrCode() const noexcept { return code_; }
  const char* getMsg() const noexcept { return message_.c_str(); }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  int code_;
  std::string message_;
};
