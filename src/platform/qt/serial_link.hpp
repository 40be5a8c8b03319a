#pragma once
// One serial port read on a worker thread of its own. Incoming bytes are cut
// into packets by a PacketFramer on that thread, and each complete packet is
// handed to the owner's thread by a queued signal, so that the owner's
// handlers need no lock.
//
// Every member function is called from the thread that owns the link.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QThread>

#include <atomic>
#include <cstddef>
#include <vector>

#include "platform/packet_framer.hpp"
#include "platform/serial_settings.hpp"

namespace corvel::platform {

class SerialLinkWorker;

class SerialLink : public QObject {
  Q_OBJECT

 public:
  // `tag` identifies the link in its signals (the slot number).
  explicit SerialLink(int tag = 0, QObject* parent = nullptr);
  // Closes the port and joins the worker thread; packets still queued for
  // the owner are discarded.
  ~SerialLink() override;
  SerialLink(const SerialLink&) = delete;
  SerialLink& operator=(const SerialLink&) = delete;

  int tag() const { return tag_; }

  // Opens the device (a path such as "/dev/ttyUSB0") with `settings` and
  // frames its input with `framing`. Waits until the worker has tried; on
  // failure returns false, lastError() says why and the link stays closed.
  // An open link is closed first. A lost link may be opened again. Settings
  // are given to the port as it opens; a device that cannot take some (a
  // pseudo-terminal is always 8 bits without parity) still opens.
  bool open(const QString& device, const SerialSettings& settings, const Framing& framing,
            std::size_t max_packet = PacketFramer::kDefaultMaxPacket);
  // Closes the port; no packet of this opening is delivered afterwards.
  void close();
  bool isOpen() const { return open_; }
  QString device() const { return device_; }
  QString lastError() const { return last_error_; }

  // Applies new settings to the open port (kept for the next opening when
  // closed). False with lastError() when the port refuses them.
  bool setSettings(const SerialSettings& settings);
  // Frames with `framing` from now on; a partial packet is dropped. False
  // with lastError(), and the framing unchanged, when it is unusable.
  bool setFraming(const Framing& framing);
  // Drops what the port holds in its input and output buffers, and any
  // partial packet.
  void purge();

  // Queues `data` for the port; false, and nothing queued, when closed.
  bool write(const QByteArray& data);

  // Error reports of the port while open or closing since the link was made,
  // for checking that a vanished device does not flood the worker.
  int portErrorReports() const { return error_reports_.load(); }

 signals:
  void packetReceived(int tag, const QByteArray& packet);
  // The port failed while open (device gone, read error) and was closed.
  void portLost(int tag, const QString& reason);

 private:
  friend class SerialLinkWorker;
  void deliverPackets(int session, const std::vector<QByteArray>& packets);
  void deliverLoss(int session, const QString& reason);

  const int tag_;
  QThread thread_;
  SerialLinkWorker* worker_ = nullptr;  // lives in thread_, deleted after it ends
  std::atomic<int> error_reports_{0};
  SerialSettings settings_;
  Framing framing_{"$", "\r\n"};
  std::size_t max_packet_ = PacketFramer::kDefaultMaxPacket;
  QString device_;
  QString last_error_;
  int session_ = 0;  // which opening the worker's reports belong to
  bool open_ = false;
};

}  // namespace corvel::platform
