#include "platform/bus_server.hpp"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>

#include "platform/bus_runtime.hpp"
#include "platform/text.hpp"

namespace corvel::platform {
namespace {

constexpr int kBacklog = 64;
constexpr std::chrono::milliseconds kProbeTimeout{1000};
constexpr std::chrono::milliseconds kReplyTimeout{200};

// Removes stale endpoints answering to `title` and throws when a live one
// does. Called under the folder lock.
void clear_title(const std::filesystem::path& folder, std::string_view title) {
  const std::string wanted = fold_case(title);
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    const auto decoded = decode_title(name);
    if (!decoded || fold_case(*decoded) != wanted) continue;
    const auto c = connect_endpoint(folder, name, kProbeTimeout);
    switch (c.status) {
      case ConnectStatus::stale:
        ::unlink(entry.path().c_str());
        break;
      case ConnectStatus::absent:
        break;
      case ConnectStatus::connected:
      case ConnectStatus::busy:
      case ConnectStatus::foreign:
        throw BusError("window title \"" + *decoded + "\" is already registered by a running program");
    }
  }
  if (ec) throw BusError("cannot list bus runtime folder " + folder.string() + ": " + ec.message());
}

}  // namespace

BusListener::BusListener(std::string_view title) : title_(title) {
  const std::string name = encode_title(title);
  const auto folder = bus_runtime_folder();
  file_ = folder / name;
  const EndpointAddress address(folder, name);
  const BusFolderLock lock(folder);
  clear_title(folder, title);

  fd_ = UniqueFd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (!fd_) throw BusError(std::string("cannot create a socket: ") + std::strerror(errno));
  if (::bind(fd_.get(), address.get(), address.size()) != 0)
    throw BusError("cannot bind bus endpoint " + file_.string() + ": " + std::strerror(errno));
  struct stat st {};
  if (::chmod(file_.c_str(), 0600) != 0 || ::stat(file_.c_str(), &st) != 0) {
    const int err = errno;
    ::unlink(file_.c_str());
    throw BusError("cannot set up bus endpoint " + file_.string() + ": " + std::strerror(err));
  }
  dev_ = st.st_dev;
  ino_ = st.st_ino;
  if (::listen(fd_.get(), kBacklog) != 0) {
    const int err = errno;
    ::unlink(file_.c_str());
    throw BusError("cannot listen on bus endpoint " + file_.string() + ": " + std::strerror(err));
  }
}

BusListener::~BusListener() {
  if (!fd_) return;  // moved from
  // Remove the file only while it is still ours: a successor may have taken
  // the title over after this endpoint was found stale.
  struct stat st {};
  if (::stat(file_.c_str(), &st) == 0 && st.st_dev == dev_ && st.st_ino == ino_) ::unlink(file_.c_str());
}

UniqueFd BusListener::accept_peer() {
  for (;;) {
    UniqueFd peer(::accept4(fd_.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
    if (!peer) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      return {};  // EAGAIN: nothing pending; other errors: try again on the next wake-up
    }
    if (peer_is_same_user(peer.get())) return peer;
  }
}

FrameReader::State FrameReader::read_from(int fd) {
  while (state_ == State::reading) {
    const ssize_t n = ::recv(fd, buffer_.data() + received_, buffer_.size() - received_, MSG_DONTWAIT);
    if (n > 0) {
      received_ += static_cast<std::size_t>(n);
      if (received_ < buffer_.size()) continue;
      if (auto frame = decode_frame(buffer_)) {
        frame_ = *frame;
        state_ = State::complete;
      } else {
        state_ = State::malformed;
      }
    } else if (n == 0) {
      state_ = received_ == 0 ? State::closed : State::malformed;
    } else if (errno == EINTR) {
      continue;
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
      break;
    } else {
      state_ = State::malformed;
    }
  }
  return state_;
}

void write_reply(int fd, std::int64_t result) {
  const auto reply = encode_reply(result);
  write_all(fd, reply.data(), reply.size(), std::chrono::steady_clock::now() + kReplyTimeout);
}

}  // namespace corvel::platform
