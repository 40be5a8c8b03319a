#pragma once
// The receiving side of the bus without any event loop: registration of a
// title, accepting peers of this user, and reading request frames piece by
// piece from non-blocking connections. The Qt endpoint drives these from its
// socket notifiers.
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/bus_frame.hpp"
#include "platform/bus_socket.hpp"

namespace corvel::platform {

class BusListener {
 public:
  // Registers `title` in the runtime folder. Throws BusError when a live
  // endpoint already answers to that title (compared without case); a stale
  // one, left by a killed program, is taken over.
  explicit BusListener(std::string_view title);
  BusListener(BusListener&&) noexcept = default;
  BusListener& operator=(BusListener&&) = delete;
  ~BusListener();

  int fd() const { return fd_.get(); }
  const std::string& title() const { return title_; }
  const std::filesystem::path& file() const { return file_; }

  // The next pending connection of a peer of this user, non-blocking; empty
  // when none is pending. Peers of another user are closed on the spot.
  UniqueFd accept_peer();

 private:
  std::string title_;
  std::filesystem::path file_;
  UniqueFd fd_;
  dev_t dev_ = 0;
  ino_t ino_ = 0;
};

// Collects one request frame from a non-blocking connection.
class FrameReader {
 public:
  enum class State {
    reading,    // more bytes expected
    complete,   // frame() holds the request
    closed,     // the peer closed without writing anything (a find_window probe)
    malformed,  // truncated or invalid bytes, or a read error
  };

  // Reads whatever is available without blocking.
  State read_from(int fd);
  State state() const { return state_; }
  const BusFrame& frame() const { return frame_; }

 private:
  FrameBytes buffer_{};
  std::size_t received_ = 0;
  State state_ = State::reading;
  BusFrame frame_;
};

// Answers a send. Failures are ignored: the sender may have given up.
void write_reply(int fd, std::int64_t result);

}  // namespace corvel::platform
