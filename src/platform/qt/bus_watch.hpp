#pragma once
// A companion follows the program it lives beside (alvo_exe) on the bus:
// once that program's title has been seen, or from the start when the
// companion knows it was started by it, the title missing at two polls in a
// row (the program ended, crashed or was killed) runs the companion's own
// close sequence, once. Run alone (a test, a user), a companion that never
// saw the title is left alone.
#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace corvel::platform {

class BusWatch : public QObject {
 public:
  static constexpr std::chrono::milliseconds kInterval{1000};

  // Looks once at construction, then every kInterval.
  BusWatch(std::string_view title, std::function<void()> gone, bool armed = false, QObject* parent = nullptr);

  bool armed() const { return armed_; }

 private:
  void poll();
  bool present() const;

  std::string title_;
  std::function<void()> gone_;
  QTimer timer_;
  bool armed_ = false;
  int misses_ = 0;
};

}  // namespace corvel::platform
