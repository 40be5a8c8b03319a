#pragma once
// SIGTERM and SIGINT (a shutdown, a kill from a terminal, Ctrl+C) end a
// program through its close sequence, as a close of its window does, instead
// of killing it mid-write. The signal handler only writes a byte to a socket
// pair; the GUI thread reads it and runs the close. One instance at a time
// in a process.
#include <QObject>

#include <functional>
#include <memory>

class QSocketNotifier;

namespace corvel::platform {

class ShutdownSignals : public QObject {
 public:
  // `close` runs on the GUI thread, once the event loop turns, for each
  // signal received. Throws std::logic_error when another instance lives.
  explicit ShutdownSignals(std::function<void()> close, QObject* parent = nullptr);
  ~ShutdownSignals() override;
  ShutdownSignals(const ShutdownSignals&) = delete;
  ShutdownSignals& operator=(const ShutdownSignals&) = delete;

  // True when the signals are caught (the socket pair could be made).
  bool active() const { return static_cast<bool>(notifier_); }

 private:
  std::function<void()> close_;
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace corvel::platform
