#pragma once
// Two pseudo-terminals joined by socat, standing for a serial cable: the
// program under test opens `device()`, the test works at the far end
// (`far()`). Killing socat makes both vanish, as an unplugged device does.
#include <QProcess>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace corvel::support {

class PtyPair {
 public:
  // Whether the test opens the far end itself (to write and read it here) or
  // leaves it to another opener (a second serial link).
  enum class FarEnd { Open, Free };

  // The two links are made in `folder` as NAME-dev and NAME-far. With `now`
  // false the pair appears at start() only: a device plugged in later.
  PtyPair(const std::filesystem::path& folder, const std::string& name, bool now = true,
          FarEnd far_end = FarEnd::Open);
  ~PtyPair();
  PtyPair(const PtyPair&) = delete;
  PtyPair& operator=(const PtyPair&) = delete;

  bool start();
  // Unplugs: socat is killed and both links are gone when it returns.
  void kill();
  bool started() const;
  const std::string& device() const { return device_; }
  const std::string& far() const { return far_; }
  // The far end, non-blocking; -1 when not opened here.
  int fd() const { return fd_; }

  // Writes everything at the far end (the pty may take it in several goes).
  bool write(std::string_view data);
  // Appends what has arrived at the far end to `received`.
  void read_into(std::string& received);

 private:
  void close_far();
  std::string device_, far_;
  FarEnd far_end_;
  std::unique_ptr<QProcess> socat_;
  int fd_ = -1;
  bool started_ = false;
};

}  // namespace corvel::support
