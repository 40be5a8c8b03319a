#include "platform/qt/bus_endpoint.hpp"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <algorithm>
#include <cstdio>
#include <chrono>
#include <string>

#include "platform/qt/application_gardee.hpp"
#include "platform/text.hpp"

namespace corvel::platform {
namespace {

// A sender writes its frame right after connecting; one that stalls longer
// than this is dropped so that it does not hold back the messages behind it.
constexpr std::chrono::milliseconds kStallLimit{2000};

// Notifiers may be released from inside their own signal (a handler that
// unregisters a title, a connection finished by its own read): unregister at
// once, delete later.
void release(const QPointer<QSocketNotifier>& notifier) {
  if (!notifier) return;
  notifier->setEnabled(false);
  notifier->deleteLater();
}

}  // namespace

struct BusEndpoint::Listening {
  explicit Listening(std::string_view title) : listener(title) {}
  ~Listening() { release(notifier); }
  BusListener listener;
  QPointer<QSocketNotifier> notifier;  // child of the endpoint, gone with it
};

struct BusEndpoint::Connection {
  explicit Connection(UniqueFd peer) : fd(std::move(peer)), since(std::chrono::steady_clock::now()) {}
  ~Connection() { release(notifier); }
  UniqueFd fd;
  FrameReader reader;
  QPointer<QSocketNotifier> notifier;  // child of the endpoint, gone with it
  std::chrono::steady_clock::time_point since;
};

BusEndpoint::BusEndpoint(QObject* parent) : QObject(parent) {
  stall_timer_.setSingleShot(true);
  connect(&stall_timer_, &QTimer::timeout, this, &BusEndpoint::deliver_in_order);
}

BusEndpoint::~BusEndpoint() {
  connections_.clear();
  listening_.clear();  // removes the socket files
}

void BusEndpoint::register_title(std::string_view title) {
  auto listening = std::make_unique<Listening>(title);
  Listening* raw = listening.get();
  raw->notifier = new QSocketNotifier(raw->listener.fd(), QSocketNotifier::Read, this);
  connect(raw->notifier, &QSocketNotifier::activated, this, [this, raw] { accept_pending(raw); });
  listening_.push_back(std::move(listening));
}

void BusEndpoint::unregister_title(std::string_view title) {
  const std::string wanted = fold_case(title);
  std::erase_if(listening_, [&](const auto& l) { return fold_case(l->listener.title()) == wanted; });
}

std::vector<std::string> BusEndpoint::titles() const {
  std::vector<std::string> out;
  for (const auto& l : listening_) out.push_back(l->listener.title());
  return out;
}

void BusEndpoint::accept_pending(Listening* listening) {
  while (auto peer = listening->listener.accept_peer()) {
    auto connection = std::make_unique<Connection>(std::move(peer));
    Connection* raw = connection.get();
    raw->notifier = new QSocketNotifier(raw->fd.get(), QSocketNotifier::Read, this);
    connect(raw->notifier, &QSocketNotifier::activated, this, [this, raw] { read_connection(raw); });
    // The frame is usually there already.
    if (raw->reader.read_from(raw->fd.get()) != FrameReader::State::reading) raw->notifier->setEnabled(false);
    connections_.push_back(std::move(connection));
  }
  deliver_in_order();
}

void BusEndpoint::read_connection(Connection* connection) {
  if (connection->reader.read_from(connection->fd.get()) != FrameReader::State::reading)
    connection->notifier->setEnabled(false);
  deliver_in_order();
}

void BusEndpoint::deliver_in_order() {
  const QPointer<BusEndpoint> self(this);
  while (!connections_.empty()) {
    Connection& front = *connections_.front();
    if (front.reader.state() == FrameReader::State::reading) {
      const auto waited = std::chrono::steady_clock::now() - front.since;
      if (waited < kStallLimit) {
        stall_timer_.start(std::chrono::duration_cast<std::chrono::milliseconds>(kStallLimit - waited) +
                           std::chrono::milliseconds(1));
        return;
      }
    }
    // Out of the queue before the handler runs: it may re-enter (a modal
    // loop) or destroy this endpoint.
    const std::unique_ptr<Connection> connection = std::move(connections_.front());
    connections_.pop_front();
    if (connection->reader.state() != FrameReader::State::complete) continue;  // probe, malformed or stalled
    const BusFrame frame = connection->reader.frame();
    const std::int64_t result = ready_ ? guarded_handle(frame.message) : 0;
    if (frame.kind == FrameKind::send) write_reply(connection->fd.get(), result);
    if (!self) return;
  }
  stall_timer_.stop();
}

std::int64_t BusEndpoint::guarded_handle(const BusMessage& message) {
  // A handler that throws is reported by the application's guard and
  // answers 0; the sender and the messages behind it are not held up.
  try {
    return handle(message);
  } catch (...) {
    report_current_exception("message " + std::to_string(message.msg));
    return 0;
  }
}

std::int64_t BusEndpoint::handle(const BusMessage& message) {
  std::int64_t result = 0;
  if (window_ && handle_window_control(message, result)) return result;
  return handler_ ? handler_(message) : 0;
}

bool BusEndpoint::handle_window_control(const BusMessage& message, std::int64_t& result) {
  QWidget* window = window_;
  switch (message.msg) {
    case WM_CLOSE:
      // The window's own close handler decides, and may refuse.
      result = window->close() ? 1 : 0;
      return true;
    case kBusShow:
      window->show();
      break;
    case kBusHide:
      window->hide();
      break;
    case kBusMinimise:
      window->showMinimized();
      break;
    case kBusRestore:
      window->showNormal();
      break;
    case kBusPlace: {
      const WindowPlace p = unpack_place(message);
      if (p.width <= 0 || p.height <= 0) {
        result = 0;
        return true;
      }
      window->setGeometry(p.x, p.y, p.width, p.height);
      break;
    }
    default:
      return false;
  }
  result = 1;
  return true;
}

int run_on_bus(std::string_view program, std::string_view title, QWidget* window, BusEndpoint::Handler handler,
               const std::function<void()>& show) {
  BusEndpoint endpoint;
  try {
    endpoint.register_title(title);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(program.size()), program.data(), e.what());
    return 1;
  }
  if (window) endpoint.attach_window(window);
  endpoint.set_handler(std::move(handler));
  show();
  endpoint.set_ready(true);
  const int status = QCoreApplication::exec();
  endpoint.set_ready(false);
  return status;
}

}  // namespace corvel::platform
