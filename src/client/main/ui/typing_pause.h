#pragma once
// Watches the keys typed anywhere in the program, so that a notice the timer
// raises waits until the agent has paused typing rather than popping up
// under the agent's fingers. (It would not take the keys either way: the
// timer's boxes show without the keyboard.)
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
