// The first bytes of a TCP connection, gathered over as many reads as they
// take: the compact user id the client had before (0 for a new client), and
// for a user id other than 0 the reconnect token as a byte array (the
// length 01 10, then 16 bytes). An old client sends the user id alone: when
// the token has not come 200 ms after the user id, or the bytes after the
// user id cannot begin one, the hello is complete without it. Bytes after
// the hello are frames, handed on to the frame reader. A connection whose
// user id is not whole 10 s after acceptance, or is malformed (a count byte
// above 4), is to be closed.
//
// Time is the 32-bit millisecond tick of the server's clock
// (Rt::Clock::Current()), passed in, so tests step it. A plain value; one
// thread at a time (the accept thread's).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace Net::Server {

class TcpHelloReader {
 public:
  static constexpr std::uint32_t kHelloTimeoutMs = 10'000;
  static constexpr std::uint32_t kTokenWaitMs = 200;
  static constexpr std::size_t kTokenSize = 16;
  using Token = std::array<std::uint8_t, kTokenSize>;

  enum class Status {
    // More bytes (or time) needed.
    Gathering,
    // UserId, HasToken, GetToken and Remainder hold the hello.
    Complete,
    // Timed out or malformed: close the connection.
    Failed,
  };

  explicit TcpHelloReader(std::uint32_t acceptedTick,
                          std::uint32_t helloTimeoutMs = kHelloTimeoutMs);

  // Takes the bytes of one read.
  Status Feed(std::span<const std::uint8_t> bytes, std::uint32_t nowTick);
  // Applies the deadlines without new bytes.
  Status Poll(std::uint32_t nowTick);
  Status State() const { return status_; }
  // The tick by which Poll should run again while Gathering.
  std::uint32_t Deadline() const { return deadline_; }

  std::int32_t UserId() const { return userId_; }
  bool HasToken() const { return hasToken_; }
  const Token& GetToken() const { return token_; }
  // The bytes that came after the hello: the start of the frame stream.
  std::span<const std::uint8_t> Remainder() const { return remainder_; }

 private:
  // Reads what held_ allows; keeps unread bytes in held_.
  void Advance(std::uint32_t nowTick);
  void CompleteWithoutToken();

  std::vector<std::uint8_t> held_;
  std::vector<std::uint8_t> remainder_;
  Token token_{};
  std::int32_t userId_ = 0;
  std::uint32_t deadline_;
  bool haveUserId_ = false;
  bool hasToken_ = false;
  Status status_ = Status::Gathering;
};

}  // namespace Net::Server
