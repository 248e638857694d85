#pragma once
// The login list: one row per accepted login, in login order, kept by the
// session commands on worker threads and shown by the server window on its
// own thread. Every change is numbered and reported to one listener, in the
// order the changes happened; the window's listener marshals them to its
// thread.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

using SessionId = uint64_t;

struct LoginRow {
  SessionId session = 0;   // unique per login, never reused
  int32_t employee = 0;    // the employee's oid
  std::string loginTime;   // "yyyy/MM/dd hh:mm:ss", local time
  std::string name;        // the employee's name, Big5
  std::string peer;        // the client's dotted address
};

struct SessionChange {
  enum Kind { Added, Removed } kind;
  LoginRow row;
  std::size_t total;   // rows after the change
  uint64_t serial;     // the registry's change counter after the change
};

class SessionRegistry {
 public:
  // Runs on the thread that made the change, after it. It may read the
  // registry (snapshot, count) but must not change it.
  using Listener = std::function<void(const SessionChange&)>;

  // Adds a row stamped with the current local time; returns its session id.
  SessionId add(int32_t employee, std::string name, std::string peer);
  // Removes the session's row; false when there is none.
  bool remove(SessionId session);

  std::vector<LoginRow> snapshot() const;
  std::size_t count() const;
  // Goes up by one with every change.
  uint64_t changeCount() const;

  void setListener(Listener listener);

 private:
  void report(const SessionChange& change);

  // Held from a change until its listener call has returned, so listeners
  // see changes one at a time and in order.
  std::mutex notifyMutex_;
  mutable std::mutex mutex_;
  std::vector<LoginRow> rows_;
  SessionId nextSession_ = 1;
  uint64_t changes_ = 0;
  Listener listener_;
};

// The window's label beside the list, UTF-8: "總登入: " and the count.
std::string totalLoginText(std::size_t count);
