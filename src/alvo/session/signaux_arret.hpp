#pragma once
// SIGTERM and SIGINT end alvo_exe through its close sequence (settings saved,
// centrale told to release its ports and end), as a close of the window
// does. The signal handler only writes a byte to a socket pair; the window
// thread reads it and runs the close.
#include <QObject>
#include <QSocketNotifier>

#include <functional>
#include <memory>

namespace corvel::alvo::session {

class SignauxArret : public QObject {
  Q_OBJECT
 public:
  explicit SignauxArret(std::function<void()> fermer, QObject* parent = nullptr);
  ~SignauxArret() override;

 private:
  std::function<void()> fermer_;
  std::unique_ptr<QSocketNotifier> notificateur_;
};

}  // namespace corvel::alvo::session
