// The accepting side gathers a request of a connection without a session
// byte by byte: it asks for exactly the request, however the bytes come.
#include <gtest/gtest.h>

#include <string>

#include "server/api/incoming_request.h"
#include "shared/protocol/protocol.h"

namespace {

// Lays the value out as four bytes, least significant first: word(5) is 05 00 00 00, and word(-1)
// becomes FF FF FF FF through the unsigned cast.
std::string word(int32_t value) {
  std::string bytes(4, '\0');
  for (int i = 0; i < 4; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<char>(static_cast<uint32_t>(value) >> (8 * i));
  return bytes;
}

struct RequestCase {
  const char* name;
  std::string bytes;  // what the peer sends, the request and what follows it
  IncomingRequest::State state;
  std::size_t taken;  // bytes the request takes
};

TEST(IncomingRequest, TakesExactlyTheRequestWhetherBytesComeOneByOneOrAllAtOnce) {
  const std::string login = word(command::login) + word(5) + "ADMIN";
  // Commands without a body take only their 4-byte index. A length below zero or above 65536 is
  // refused after its 8 header bytes. "cut short" ends Incomplete at 11 bytes, holding 3 of a
  // promised 10-byte body.
  const RequestCase cases[] = {
      {"login", login + "next", IncomingRequest::State::Whole, login.size()},
      {"empty body", word(command::keepAlive) + word(0) + "next", IncomingRequest::State::Whole, 8},
      {"no body: download", word(command::clientProgram) + "next", IncomingRequest::State::Whole, 4},
      {"no body: logout", word(command::logout) + word(command::login), IncomingRequest::State::Whole, 4},
      {"unknown index", word(99) + "next", IncomingRequest::State::Whole, 4},
      {"negative length", word(command::login) + word(-1) + "x", IncomingRequest::State::Refused, 8},
      {"too long", word(command::get) + word(65537) + "x", IncomingRequest::State::Refused, 8},
      {"longest", word(command::get) + word(65536) + std::string(65536, 'b') + "x", IncomingRequest::State::Whole,
       8 + 65536},
      {"cut short", word(command::login) + word(10) + "abc", IncomingRequest::State::Incomplete, 11},
  };
  for (const auto& c : cases) {
    // Each case runs twice, a byte at a time and then everything at once, so the result must not
    // depend on how the bytes are split.
    for (const std::size_t step : {std::size_t{1}, c.bytes.size()}) {
      SCOPED_TRACE(std::string(c.name) + " in steps of " + std::to_string(step));
      IncomingRequest request(command::hasBody);
      std::size_t offered = 0;
      // Offering stops once wanted() reaches zero and never exceeds it, so the trailing "next" (or
      // the following login word) is never handed over.
      while (offered < c.bytes.size() && request.wanted() > 0) {
        const std::size_t count = std::min({step, request.wanted(), c.bytes.size() - offered});
        request.take(c.bytes.data() + offered, count);
        offered += count;
      }
      EXPECT_EQ(request.state(), c.state);
      EXPECT_EQ(request.bytes().size(), c.taken);
      EXPECT_EQ(request.bytes(), c.bytes.substr(0, c.taken));
    }
  }
}

}  // namespace
