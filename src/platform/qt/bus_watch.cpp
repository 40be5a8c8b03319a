#include "platform/qt/bus_watch.hpp"

#include <filesystem>
#include <system_error>

#include "platform/bus_client.hpp"
#include "platform/bus_runtime.hpp"

namespace corvel::platform {
namespace {

// One miss may be a busy or slow peer; two in a row is an absence.
constexpr int kMissesForGone = 2;

}  // namespace

BusWatch::BusWatch(std::string_view title, std::function<void()> gone, bool armed, QObject* parent)
    : QObject(parent), title_(title), gone_(std::move(gone)), armed_(armed) {
  timer_.setInterval(kInterval);
  connect(&timer_, &QTimer::timeout, this, &BusWatch::poll);
  timer_.start();
  // A look at once: a program that dies right after starting its companion
  // has been seen.
  poll();
}

bool BusWatch::present() const {
  // A runtime folder that went away (the session ended, a test's folder
  // removed) is an absence, not a folder to create again.
  std::error_code ec;
  if (!std::filesystem::is_directory(bus_runtime_folder_path(), ec)) return false;
  try {
    return find_window(title_);
  } catch (const BusError&) {
    return false;
  }
}

void BusWatch::poll() {
  if (present()) {
    armed_ = true;
    misses_ = 0;
    return;
  }
  if (!armed_ || ++misses_ < kMissesForGone) return;
  timer_.stop();
  if (gone_) gone_();
}

}  // namespace corvel::platform
