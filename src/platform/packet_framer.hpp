#pragma once
// Cuts a byte stream into packets that run from a start string to a stop
// string, both included, whatever the sizes of the chunks the stream arrives
// in. Serial instruments send NMEA sentences this way; line noise may cut a
// sentence, which must then be dropped rather than glued to the next one.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace corvel::platform {

struct Framing {
  std::string start;  // empty: a packet is everything up to and including its stop
  std::string stop;   // never empty

  bool operator==(const Framing&) const = default;
};

// The framing of a serial slot from its "Start" text: from the text's first
// character up to CR LF, or from LF up to CR when the text is empty.
Framing framing_for_start_text(std::string_view start_text);

class PacketFramer {
 public:
  static constexpr std::size_t kDefaultMaxPacket = 4096;

  // Throws std::invalid_argument for an empty stop string or a bound too
  // small to hold the start and stop strings.
  explicit PacketFramer(Framing framing, std::size_t max_packet = kDefaultMaxPacket);

  // Appends to `out` the packets that `chunk` completes, in stream order.
  // Bytes before a start are dropped; a start met again before the stop
  // restarts the packet; a packet longer than the bound is dropped and
  // framing resumes at the next start (or, without a start string, after the
  // next stop).
  void feed(std::string_view chunk, std::vector<std::string>& out);
  std::vector<std::string> feed(std::string_view chunk);

  // Forgets any partial packet (the port was closed or purged).
  void reset();

  const Framing& framing() const { return framing_; }
  std::size_t max_packet() const { return max_packet_; }
  // Packets begun and then abandoned (restarted or over the bound).
  std::size_t dropped_packets() const { return dropped_; }

 private:
  enum class State { Seeking, InPacket, Skipping };

  Framing framing_;
  std::size_t max_packet_;
  std::string buffer_;    // unconsumed bytes; in a packet, they begin with it
  State state_ = State::Seeking;
  std::size_t scan_ = 0;  // offset in buffer_ where the next search starts
  std::size_t dropped_ = 0;
};

}  // namespace corvel::platform
