#pragma once
// Unix-domain socket plumbing shared by both ends of the bus.
#include <sys/socket.h>
#include <sys/un.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <utility>

namespace corvel::platform {

// Owns one file descriptor.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept;
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd();

  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  void reset();

 private:
  int fd_ = -1;
};

// The socket address of an endpoint file. When folder + name do not fit in
// sun_path, the address goes through /proc/self/fd/<folder fd>/<name>, so
// that deep temporary folders still work; the folder stays open meanwhile.
class EndpointAddress {
 public:
  EndpointAddress(const std::filesystem::path& folder, const std::string& name);
  const sockaddr* get() const { return reinterpret_cast<const sockaddr*>(&addr_); }
  socklen_t size() const { return len_; }

 private:
  UniqueFd folder_;
  sockaddr_un addr_{};
  socklen_t len_ = 0;
};

// True when the process at the other end of a connected socket runs as this
// process's effective user.
bool peer_is_same_user(int fd);

enum class ConnectStatus {
  connected,  // an endpoint of this user answered
  absent,     // no such endpoint file
  stale,      // the file is there but nobody listens (its program was killed)
  busy,       // the listener's queue stayed full for the whole wait
  foreign,    // answered by a process of another user: refused
};

struct EndpointConnection {
  ConnectStatus status = ConnectStatus::absent;
  UniqueFd fd;
};

// Connects to the endpoint file `name` in `folder`, waiting at most `timeout`
// when the listener's queue is full. Throws BusError on unexpected failures.
EndpointConnection connect_endpoint(const std::filesystem::path& folder, const std::string& name,
                                    std::chrono::milliseconds timeout);

using Deadline = std::chrono::steady_clock::time_point;

// Writes all bytes before the deadline; false when the peer went away or the
// time ran out. Never raises SIGPIPE.
bool write_all(int fd, const std::byte* data, std::size_t size, Deadline deadline);
// Reads exactly `size` bytes before the deadline; false on end of stream,
// error or time out.
bool read_exact(int fd, std::byte* data, std::size_t size, Deadline deadline);

}  // namespace corvel::platform
