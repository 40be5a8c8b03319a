#include "platform/qt/write_queue_qt.hpp"

namespace corvel::platform {

WriteQueueQt::WriteQueueQt(WriteQueue::Options options, QObject* parent) : QObject(parent), queue_(options) {
  timer_.setInterval(kRetryIntervalMs);
  connect(&timer_, &QTimer::timeout, this, &WriteQueueQt::tick);
  queue_.set_wakeup([this] {
    if (!timer_.isActive()) timer_.start();
  });
}

void WriteQueueQt::tick() {
  queue_.retry();
  if (queue_.pending() == 0) timer_.stop();
}

}  // namespace corvel::platform
