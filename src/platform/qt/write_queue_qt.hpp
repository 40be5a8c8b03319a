#pragma once
// The write queue of a Qt program: a timer retries the queued writes every
// 250 ms while something is queued, and stops when the queue is empty.
#include <QObject>
#include <QTimer>

#include "platform/write_queue.hpp"

namespace corvel::platform {

class WriteQueueQt : public QObject {
 public:
  static constexpr int kRetryIntervalMs = 250;

  explicit WriteQueueQt(WriteQueue::Options options = {}, QObject* parent = nullptr);

  WriteQueue& queue() { return queue_; }
  const WriteQueue& queue() const { return queue_; }
  // Running while writes wait.
  const QTimer& timer() const { return timer_; }

 private:
  void tick();

  WriteQueue queue_;
  QTimer timer_;
};

}  // namespace corvel::platform
