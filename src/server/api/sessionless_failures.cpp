#include "server/api/sessionless_failures.h"

#include <bit>

SessionlessFailures::Verdict SessionlessFailures::admit(const std::string& peer, Clock::time_point now,
                                                        int32_t recordedPerHour) {
  std::lock_guard lock(mutex_);
  forgetPastHours(now);
  auto [entry, added] = peers_.try_emplace(peer);
  PeerHour& hour = entry->second;
  if (added) hour.start = now;
  if (hour.recorded < recordedPerHour) {
    ++hour.recorded;
    return {};
  }
  ++hour.counted;
  Verdict verdict{.record = false, .report = std::nullopt};
  if (std::has_single_bit(static_cast<uint64_t>(hour.counted)))
    verdict.report = "failed commands without a login from " + (peer.empty() ? std::string("?") : peer) + ": " +
                     std::to_string(hour.counted) + " more this hour not recorded (" +
                     std::to_string(recordedPerHour) + " an hour are)";
  return verdict;
}

void SessionlessFailures::forgetPastHours(Clock::time_point now) {
  std::erase_if(peers_, [&](const auto& entry) { return now - entry.second.start >= window; });
}
