#include "platform/qt/serial_link.hpp"

#include <QMetaObject>
#include <QSerialPort>

#include <poll.h>

#include <exception>
#include <memory>
#include <optional>
#include <utility>

namespace corvel::platform {
namespace {

QSerialPort::Parity to_qt(Parity parity) {
  switch (parity) {
    case Parity::Odd: return QSerialPort::OddParity;
    case Parity::Even: return QSerialPort::EvenParity;
    case Parity::Mark: return QSerialPort::MarkParity;
    case Parity::Space: return QSerialPort::SpaceParity;
    case Parity::None: break;
  }
  return QSerialPort::NoParity;
}

QSerialPort::StopBits to_qt(StopBits stop) {
  switch (stop) {
    // termios has no 1.5 stop bits: its two-stop-bit flag gives 1.5 with 5
    // data bits on the usual UARTs, the only case where 1.5 is valid anyway.
    case StopBits::OneAndHalf:
    case StopBits::Two: return QSerialPort::TwoStop;
    case StopBits::One: break;
  }
  return QSerialPort::OneStop;
}

QSerialPort::FlowControl to_qt(FlowControl flow) {
  switch (flow) {
    case FlowControl::Hardware: return QSerialPort::HardwareControl;
    case FlowControl::Software: return QSerialPort::SoftwareControl;
    case FlowControl::None: break;
  }
  return QSerialPort::NoFlowControl;
}

QSerialPort::DataBits to_qt_data_bits(int bits) {
  switch (bits) {
    case 5: return QSerialPort::Data5;
    case 6: return QSerialPort::Data6;
    case 7: return QSerialPort::Data7;
    default: return QSerialPort::Data8;
  }
}

// Errors after which the port cannot be read any more. Qt 6.4 keeps
// reporting them in a tight loop until the port is closed.
bool is_fatal(QSerialPort::SerialPortError error) {
  switch (error) {
    case QSerialPort::ResourceError:
    case QSerialPort::ReadError:
    case QSerialPort::WriteError:
    case QSerialPort::DeviceNotFoundError:
    case QSerialPort::PermissionError: return true;
    default: return false;
  }
}

}  // namespace

// Owns the port and the framer; runs only on the link's worker thread.
class SerialLinkWorker : public QObject {
 public:
  SerialLinkWorker(SerialLink* owner, std::atomic<int>& error_reports)
      : owner_(owner), error_reports_(error_reports) {}

  // Returns an empty text on success, else the reason.
  QString open(int session, const QString& device, const SerialSettings& settings,
               const Framing& framing, std::size_t max_packet) {
    close();
    try {
      framer_.emplace(framing, max_packet);
    } catch (const std::exception& e) {
      return QString::fromUtf8(e.what());
    }
    if (device.isEmpty()) return QStringLiteral("no device path");
    if (!port_) {
      port_ = std::make_unique<QSerialPort>();
      QObject::connect(port_.get(), &QSerialPort::readyRead, this, [this] { read(); });
      QObject::connect(port_.get(), &QSerialPort::errorOccurred, this,
                       [this](QSerialPort::SerialPortError e) { onError(e); });
    }
    session_ = session;
    settings_ = settings;
    configuring_ = true;
    port_->setPortName(device);
    apply(settings);
    const bool opened = port_->open(QIODevice::ReadWrite);
    QString error;
    if (!opened) {
      error = QStringLiteral("cannot open %1: %2").arg(device, port_->errorString());
    } else {
      // Line signals are best effort: pseudo-terminals have none.
      port_->setDataTerminalReady(settings.dtr);
      if (settings.flow_control != FlowControl::Hardware) port_->setRequestToSend(settings.rts);
    }
    port_->clearError();
    configuring_ = false;
    return error;
  }

  // Closes and opens the same device again with its settings; false when it
  // does not open.
  bool reopen() {
    closing_ = true;
    port_->close();
    port_->clearError();
    closing_ = false;
    if (framer_) framer_->reset();
    configuring_ = true;
    const bool opened = port_->open(QIODevice::ReadWrite);
    if (opened) {
      port_->setDataTerminalReady(settings_.dtr);
      if (settings_.flow_control != FlowControl::Hardware) port_->setRequestToSend(settings_.rts);
    }
    port_->clearError();
    configuring_ = false;
    return opened;
  }

  void close() {
    if (port_ && port_->isOpen()) {
      closing_ = true;
      port_->close();
      port_->clearError();
      closing_ = false;
    }
    if (framer_) framer_->reset();
  }

  // Ends the worker's use of Qt objects, on its own thread, before it stops.
  void shutdown() {
    close();
    port_.reset();
  }

  QString setSettings(const SerialSettings& settings) {
    if (!port_ || !port_->isOpen()) return {};
    configuring_ = true;
    QString error;
    if (!apply(settings)) error = QStringLiteral("settings refused: %1").arg(port_->errorString());
    port_->setDataTerminalReady(settings.dtr);
    if (settings.flow_control != FlowControl::Hardware) port_->setRequestToSend(settings.rts);
    port_->clearError();
    configuring_ = false;
    return error;
  }

  void setFraming(const Framing& framing, std::size_t max_packet) {
    framer_.emplace(framing, max_packet);
  }

  void purge() {
    if (port_ && port_->isOpen()) port_->clear(QSerialPort::AllDirections);
    if (framer_) framer_->reset();
  }

  void write(int session, const QByteArray& data) {
    if (session != session_ || !port_ || !port_->isOpen()) return;
    port_->write(data);
  }

 private:
  bool apply(const SerialSettings& settings) {
    bool ok = port_->setBaudRate(settings.baud_rate);
    ok = port_->setDataBits(to_qt_data_bits(settings.data_bits)) && ok;
    ok = port_->setParity(to_qt(settings.parity)) && ok;
    ok = port_->setStopBits(to_qt(settings.stop_bits)) && ok;
    ok = port_->setFlowControl(to_qt(settings.flow_control)) && ok;
    return ok;
  }

  void read() {
    if (!port_->isOpen() || !framer_) return;
    const QByteArray data = port_->readAll();
    if (data.isEmpty()) return;
    std::vector<std::string> packets;
    framer_->feed(std::string_view(data.constData(), static_cast<std::size_t>(data.size())),
                  packets);
    if (packets.empty()) return;
    std::vector<QByteArray> out;
    out.reserve(packets.size());
    for (const std::string& p : packets) out.emplace_back(p.data(), static_cast<qsizetype>(p.size()));
    SerialLink* owner = owner_;
    QMetaObject::invokeMethod(
        owner, [owner, session = session_, out = std::move(out)] { owner->deliverPackets(session, out); },
        Qt::QueuedConnection);
  }

  bool device_broken() const {
    pollfd p{static_cast<int>(port_->handle()), POLLIN, 0};
    if (::poll(&p, 1, 0) < 0) return true;
    return (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
  }

  void onError(QSerialPort::SerialPortError error) {
    // Line signals that a pseudo-terminal lacks fail while configuring: not
    // an error of the open port.
    if (error == QSerialPort::NoError || configuring_) return;
    ++error_reports_;
    if (closing_ || !port_->isOpen() || !is_fatal(error)) return;
    // A read that found nothing (input purged between the read notification
    // and the read) is reported by Qt as a read error with whatever errno an
    // earlier line-signal call left, or as a resource error (EAGAIN) after
    // which Qt stops reading. Only a hung-up or broken device is a lost port;
    // otherwise the port goes on, opened again when Qt stopped reading it.
    if (!device_broken()) {
      if (error == QSerialPort::ReadError) {
        port_->clearError();
        return;
      }
      if (reopen()) return;
    }
    // Close at the first report: the next ones would come in a tight loop.
    const QString reason = port_->errorString();
    close();
    SerialLink* owner = owner_;
    QMetaObject::invokeMethod(
        owner, [owner, session = session_, reason] { owner->deliverLoss(session, reason); },
        Qt::QueuedConnection);
  }

  SerialLink* const owner_;  // only as the target of queued calls
  std::atomic<int>& error_reports_;
  SerialSettings settings_;
  std::unique_ptr<QSerialPort> port_;
  std::optional<PacketFramer> framer_;
  int session_ = 0;
  bool configuring_ = false;
  bool closing_ = false;
};

SerialLink::SerialLink(int tag, QObject* parent) : QObject(parent), tag_(tag) {
  worker_ = new SerialLinkWorker(this, error_reports_);
  worker_->moveToThread(&thread_);
  thread_.setObjectName(QStringLiteral("serial link %1").arg(tag));
  thread_.start();
}

SerialLink::~SerialLink() {
  open_ = false;
  SerialLinkWorker* worker = worker_;
  QMetaObject::invokeMethod(worker, [worker] { worker->shutdown(); }, Qt::BlockingQueuedConnection);
  thread_.quit();
  thread_.wait();
  delete worker_;
}

bool SerialLink::open(const QString& device, const SerialSettings& settings,
                      const Framing& framing, std::size_t max_packet) {
  open_ = false;
  ++session_;
  device_ = device;
  settings_ = settings;
  framing_ = framing;
  max_packet_ = max_packet;
  QString error;
  SerialLinkWorker* worker = worker_;
  const int session = session_;
  QMetaObject::invokeMethod(
      worker, [&, worker, session] { error = worker->open(session, device, settings, framing, max_packet); },
      Qt::BlockingQueuedConnection);
  last_error_ = error;
  open_ = error.isEmpty();
  return open_;
}

void SerialLink::close() {
  open_ = false;
  ++session_;  // what the worker sent before closing is now stale
  SerialLinkWorker* worker = worker_;
  QMetaObject::invokeMethod(worker, [worker] { worker->close(); }, Qt::BlockingQueuedConnection);
}

bool SerialLink::setSettings(const SerialSettings& settings) {
  settings_ = settings;
  if (!open_) return true;
  QString error;
  SerialLinkWorker* worker = worker_;
  QMetaObject::invokeMethod(
      worker, [&, worker] { error = worker->setSettings(settings); }, Qt::BlockingQueuedConnection);
  if (!error.isEmpty()) last_error_ = error;
  return error.isEmpty();
}

bool SerialLink::setFraming(const Framing& framing) {
  // Checked here so that a bad framing fails in the caller, not the worker.
  try {
    PacketFramer check(framing, max_packet_);
  } catch (const std::exception& e) {
    last_error_ = QString::fromUtf8(e.what());
    return false;
  }
  framing_ = framing;
  SerialLinkWorker* worker = worker_;
  const std::size_t max_packet = max_packet_;
  QMetaObject::invokeMethod(
      worker, [worker, framing, max_packet] { worker->setFraming(framing, max_packet); },
      Qt::QueuedConnection);
  return true;
}

void SerialLink::purge() {
  SerialLinkWorker* worker = worker_;
  QMetaObject::invokeMethod(worker, [worker] { worker->purge(); }, Qt::BlockingQueuedConnection);
}

bool SerialLink::write(const QByteArray& data) {
  if (!open_) return false;
  SerialLinkWorker* worker = worker_;
  QMetaObject::invokeMethod(
      worker, [worker, session = session_, data] { worker->write(session, data); },
      Qt::QueuedConnection);
  return true;
}

void SerialLink::deliverPackets(int session, const std::vector<QByteArray>& packets) {
  for (const QByteArray& packet : packets) {
    // A handler may close or reopen the link between two packets.
    if (session != session_ || !open_) return;
    emit packetReceived(tag_, packet);
  }
}

void SerialLink::deliverLoss(int session, const QString& reason) {
  if (session != session_ || !open_) return;
  open_ = false;
  ++session_;
  emit portLost(tag_, reason);
}

}  // namespace corvel::platform
