#pragma once
// A TCP port that no socket uses now, drawn from below the range the system
// hands out by itself (to client connections and to listeners on port 0).
// A test that gives its port up for a while (a server stopped and started
// again on it, a port written into settings before the server opens it) then
// cannot find it taken by another test's connection in the meantime: other
// tests only ever take such a port the same way, after seeing it free.
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>

#include "net/tcp_socket.h"

namespace testports {

// The first port of the system's automatic range (32768 unless set otherwise).
inline int automaticRangeStart() {
  std::ifstream range("/proc/sys/net/ipv4/ip_local_port_range");
  int first = 0;
  return range >> first && first > 2048 ? first : 32768;
}

// Whether a listener could open the port on every address now.
inline bool portIsFree(int port) {
  TcpSocket probe;
  return probe.listen("0.0.0.0:" + std::to_string(port), 1);
}

inline int unusedPort() {
  static std::mt19937 draw{std::random_device{}()};
  const int end = automaticRangeStart();
  std::uniform_int_distribution<int> pick(end > 12000 ? end - 10000 : 1024, end - 1);
  for (int attempt = 0; attempt < 200; ++attempt)
    if (const int port = pick(draw); portIsFree(port)) return port;
  throw std::runtime_error("no free port below the automatic range");
}

}  // namespace testports
