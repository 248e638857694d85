/*
 * Decides per source whether one more failed command gets its row. Each call first drops every
 * source whose hour, counted from its first failure, has run out. Within the hour the first
 * recordedPerHour failures are recorded and later ones only counted.
 */
#include "server/api/failed_command_bound.h"

#include <bit>

FailedCommandBound::Verdict FailedCommandBound::admit(const std::string& source, Clock::time_point now,
                                                      int32_t recordedPerHour) {
  std::lock_guard lock(mutex_);
  forgetPastHours(now);
  auto [entry, added] = sources_.try_emplace(source);
  SourceHour& hour = entry->second;
  if (added) hour.start = now;
  if (hour.recorded < recordedPerHour) {
    ++hour.recorded;
    return {};
  }
  ++hour.counted;
  Verdict verdict{.record = false, .report = std::nullopt};
  // has_single_bit holds for 1, 2, 4, 8, ...: the 8th uncounted failure gets a report line, the
  // 5th does not.
  if (std::has_single_bit(static_cast<uint64_t>(hour.counted)))
    verdict.report = "failed commands " + source + ": " + std::to_string(hour.counted) +
                     " more this hour not recorded (" + std::to_string(recordedPerHour) + " an hour are)";
  return verdict;
}

void FailedCommandBound::forgetPastHours(Clock::time_point now) {
  std::erase_if(sources_, [&](const auto& entry) { return now - entry.second.start >= window; });
}
