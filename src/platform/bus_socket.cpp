#include "platform/bus_socket.hpp"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/bus_runtime.hpp"

namespace corvel::platform {
namespace {

int remaining_ms(Deadline deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  if (left.count() <= 0) return 0;
  return left.count() > 1'000'000 ? 1'000'000 : static_cast<int>(left.count());
}

// Waits for `events` on fd; false on time out.
bool wait_for(int fd, short events, Deadline deadline) {
  for (;;) {
    pollfd p{fd, events, 0};
    const int n = ::poll(&p, 1, remaining_ms(deadline));
    if (n > 0) return true;
    if (n == 0) return false;
    if (errno != EINTR) return false;
  }
}

}  // namespace

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
  if (this != &other) {
    reset();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

UniqueFd::~UniqueFd() { reset(); }

void UniqueFd::reset() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

EndpointAddress::EndpointAddress(const std::filesystem::path& folder, const std::string& name) {
  addr_.sun_family = AF_UNIX;
  std::string path = (folder / name).string();
  if (path.size() >= sizeof addr_.sun_path) {
    folder_ = UniqueFd(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folder_) throw BusError("cannot open bus runtime folder " + folder.string() + ": " + std::strerror(errno));
    path = "/proc/self/fd/" + std::to_string(folder_.get()) + "/" + name;
    if (path.size() >= sizeof addr_.sun_path) throw BusError("window title too long for the bus: " + name);
  }
  std::memcpy(addr_.sun_path, path.data(), path.size());
  len_ = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + 1);
}

bool peer_is_same_user(int fd) {
  ucred cred{};
  socklen_t len = sizeof cred;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof cred) return false;
  return cred.uid == ::geteuid();
}

EndpointConnection connect_endpoint(const std::filesystem::path& folder, const std::string& name,
                                    std::chrono::milliseconds timeout) {
  const EndpointAddress address(folder, name);
  UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!fd) throw BusError(std::string("cannot create a socket: ") + std::strerror(errno));
  // A Unix stream connect blocks while the listener's queue is full; bound it.
  timeval tv{};
  tv.tv_sec = static_cast<time_t>(timeout.count() / 1000);
  tv.tv_usec = static_cast<suseconds_t>((timeout.count() % 1000) * 1000);
  if (tv.tv_sec == 0 && tv.tv_usec == 0) tv.tv_usec = 1000;
  ::setsockopt(fd.get(), SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);

  int rc;
  do {
    rc = ::connect(fd.get(), address.get(), address.size());
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    switch (errno) {
      case ENOENT:
      case ENOTDIR:
        return {ConnectStatus::absent, {}};
      case ECONNREFUSED:
        return {ConnectStatus::stale, {}};
      case EAGAIN:
      case ETIMEDOUT:
        return {ConnectStatus::busy, {}};
      default:
        throw BusError("cannot connect to bus endpoint " + name + ": " + std::strerror(errno));
    }
  }
  if (!peer_is_same_user(fd.get())) return {ConnectStatus::foreign, {}};
  return {ConnectStatus::connected, std::move(fd)};
}

bool write_all(int fd, const std::byte* data, std::size_t size, Deadline deadline) {
  while (size > 0) {
    const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      data += n;
      size -= static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!wait_for(fd, POLLOUT, deadline)) return false;
      continue;
    }
    return false;
  }
  return true;
}

bool read_exact(int fd, std::byte* data, std::size_t size, Deadline deadline) {
  while (size > 0) {
    if (!wait_for(fd, POLLIN, deadline)) return false;
    const ssize_t n = ::recv(fd, data, size, MSG_DONTWAIT);
    if (n > 0) {
      data += n;
      size -= static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
    return false;
  }
  return true;
}

}  // namespace corvel::platform
