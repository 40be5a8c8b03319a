#pragma once
// A program's presence on the bus: the titles of its windows, and the one
// application-wide handler that receives the messages posted or sent to them,
// on the GUI thread, as a Windows message hook does.
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bus_message.hpp"
#include "platform/bus_server.hpp"

class QSocketNotifier;

namespace corvel::platform {

class BusEndpoint : public QObject {
  Q_OBJECT

 public:
  // Returns the result given back to a sender.
  using Handler = std::function<std::int64_t(const BusMessage&)>;

  explicit BusEndpoint(QObject* parent = nullptr);
  ~BusEndpoint() override;

  // Registers a title. Throws BusError when a running program already has it
  // (compared without case) or the runtime folder is unusable.
  void register_title(std::string_view title);
  // Removes a title registered here; unknown titles are ignored.
  void unregister_title(std::string_view title);
  std::vector<std::string> titles() const;

  void set_handler(Handler handler) { handler_ = std::move(handler); }

  // The main window that the window-control messages act on. Without one,
  // WM_CLOSE and the other control messages go to the handler.
  void attach_window(QWidget* window) { window_ = window; }

  // Messages are ignored, and a send answered 0 at once, until the program
  // says it is ready and again once it says it is closing.
  void set_ready(bool ready) { ready_ = ready; }
  bool ready() const { return ready_; }

 private:
  struct Listening;
  struct Connection;

  void accept_pending(Listening* listening);
  void read_connection(Connection* connection);
  void deliver_in_order();
  std::int64_t guarded_handle(const BusMessage& message);
  std::int64_t handle(const BusMessage& message);
  bool handle_window_control(const BusMessage& message, std::int64_t& result);

  std::vector<std::unique_ptr<Listening>> listening_;
  // Connections in accept order: messages are delivered in the order their
  // senders connected, as a window's message queue keeps posting order.
  std::deque<std::unique_ptr<Connection>> connections_;
  QTimer stall_timer_;
  Handler handler_;
  QPointer<QWidget> window_;
  bool ready_ = false;
};

// A program's main loop on the bus: registers `title` (a program already
// holding it: the reason on stderr after `program`, exit status 1), gives
// `handler` the messages and `window` the window-control ones, runs `show`,
// then the event loop while ready. Returns the exit status.
int run_on_bus(std::string_view program, std::string_view title, QWidget* window, BusEndpoint::Handler handler,
               const std::function<void()>& show);

}  // namespace corvel::platform
