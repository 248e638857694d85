#pragma once
// The server window's log: lines appended from any thread (worker threads
// log refused logins), shown by the window on its own thread. Lines are
// UTF-8, as the window shows them; Big5 texts from records or requests are
// converted before they are logged.
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

class ServerLog {
 public:
  // A peer can make lines as fast as it can send refused logins, so only
  // the newest lines are kept for lines(); the listener sees every one.
  static constexpr std::size_t keptLines = 5000;

  // Runs on the appending thread, after the append, one line at a time in
  // append order. It may call lines() but must not append.
  using Listener = std::function<void(const std::string& line)>;

  void append(std::string line);
  std::vector<std::string> lines() const;
  void setListener(Listener listener);

 private:
  std::mutex notifyMutex_;  // held until the listener has seen the line
  mutable std::mutex mutex_;
  std::deque<std::string> lines_;
  Listener listener_;
};

