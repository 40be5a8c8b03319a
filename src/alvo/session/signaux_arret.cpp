/*
 * Turns SIGTERM and SIGINT into a call of the close function on the window thread. The handler
 * only writes one byte to one end of a socket pair. A notifier watching the other end reads that
 * byte and calls the function.
 */
#include "alvo/session/signaux_arret.hpp"

#include <sys/socket.h>
#include <unistd.h>

#include <csignal>

namespace corvel::alvo::session {

namespace {

// The one process-wide place a signal handler can reach.
int g_fds[2] = {-1, -1};

extern "C" void sur_signal(int) {
  const char c = 1;
  [[maybe_unused]] const auto n = ::write(g_fds[0], &c, 1);
}

}  // namespace

SignauxArret::SignauxArret(std::function<void()> fermer, QObject* parent)
    : QObject(parent), fermer_(std::move(fermer)) {
  // When the pair cannot be made, no handler is installed and both signals keep their default
  // action.
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_fds) != 0) return;
  notificateur_ = std::make_unique<QSocketNotifier>(g_fds[1], QSocketNotifier::Read);
  connect(notificateur_.get(), &QSocketNotifier::activated, this, [this] {
    char c = 0;
    [[maybe_unused]] const auto n = ::read(g_fds[1], &c, 1);
    if (fermer_) fermer_();
  });
  struct sigaction sa {};
  sa.sa_handler = sur_signal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &sa, nullptr);
  ::sigaction(SIGINT, &sa, nullptr);
}

SignauxArret::~SignauxArret() {
  std::signal(SIGTERM, SIG_DFL);
  std::signal(SIGINT, SIG_DFL);
  // The notifier is released before its descriptor is closed.
  notificateur_.reset();
  for (int& fd : g_fds) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
}

}  // namespace corvel::alvo::session
