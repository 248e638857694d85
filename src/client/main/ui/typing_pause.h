#pragma once
// Watches the keys typed anywhere in the program, so that a notice the timer
// raises waits until the agent has paused typing: a box that opens under the
// agent's fingers would take the next keys (a blank or Enter would even
// answer it unread) and they would be lost from the window being typed in.
#include <QObject>

#include <chrono>
#include <optional>

class TypingPause : public QObject {
 public:
  // How long without a key counts as a pause.
  static constexpr std::chrono::milliseconds pause{2000};

  // Watches the application's keys while it lives.
  explicit TypingPause(QObject* parent);
  ~TypingPause() override;
  TypingPause(const TypingPause&) = delete;
  TypingPause& operator=(const TypingPause&) = delete;

  // Zero when the agent has paused typing (or typed nothing); otherwise how
  // long until the pause is complete.
  std::chrono::milliseconds remaining() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::optional<std::chrono::steady_clock::time_point> lastKey_;
};
