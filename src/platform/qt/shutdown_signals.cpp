#include "platform/qt/shutdown_signals.hpp"

#include <QSocketNotifier>

#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <stdexcept>

namespace corvel::platform {
namespace {

// The one process-wide place a signal handler can reach: the write end and
// the read end of the pair.
int g_fds[2] = {-1, -1};

extern "C" void on_signal(int) {
  const char c = 1;
  [[maybe_unused]] const auto n = ::write(g_fds[0], &c, 1);
}

}  // namespace

ShutdownSignals::ShutdownSignals(std::function<void()> close, QObject* parent)
    : QObject(parent), close_(std::move(close)) {
  if (g_fds[0] >= 0) throw std::logic_error("ShutdownSignals: one instance at a time");
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_fds) != 0) {
    g_fds[0] = g_fds[1] = -1;
    return;
  }
  notifier_ = std::make_unique<QSocketNotifier>(g_fds[1], QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this, [this] {
    // Signals that came together make one close.
    char c[16];
    bool received = false;
    while (::read(g_fds[1], c, sizeof c) > 0) received = true;
    if (received && close_) close_();
  });
  struct sigaction sa {};
  sa.sa_handler = on_signal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &sa, nullptr);
  ::sigaction(SIGINT, &sa, nullptr);
}

ShutdownSignals::~ShutdownSignals() {
  std::signal(SIGTERM, SIG_DFL);
  std::signal(SIGINT, SIG_DFL);
  notifier_.reset();
  for (int& fd : g_fds) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
}

}  // namespace corvel::platform
