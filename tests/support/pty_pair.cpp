#include "pty_pair.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>

#include "attente.hpp"

namespace corvel::support {

namespace fs = std::filesystem;

PtyPair::PtyPair(const fs::path& folder, const std::string& name, bool now, FarEnd far_end)
    : device_((folder / (name + "-dev")).string()), far_((folder / (name + "-far")).string()), far_end_(far_end) {
  if (now) start();
}

PtyPair::~PtyPair() { kill(); }

bool PtyPair::start() {
  kill();
  socat_ = std::make_unique<QProcess>();
  socat_->setProgram(QStringLiteral("socat"));
  socat_->setArguments({"pty,raw,echo=0,link=" + QString::fromStdString(far_),
                        "pty,raw,echo=0,link=" + QString::fromStdString(device_)});
  // Its notices would only clutter the test output.
  socat_->setStandardOutputFile(QProcess::nullDevice());
  socat_->setStandardErrorFile(QProcess::nullDevice());
  socat_->start();
  started_ = socat_->waitForStarted(kAttenteMs) && attendre([&] { return fs::exists(device_) && fs::exists(far_); });
  if (started_ && far_end_ == FarEnd::Open) fd_ = ::open(far_.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY);
  return started();
}

void PtyPair::kill() {
  close_far();
  if (socat_ && socat_->state() != QProcess::NotRunning) {
    socat_->kill();
    socat_->waitForFinished(kAttenteMs);
    attendre([&] { return !fs::exists(device_) && !fs::exists(far_); }, 5000);
  }
  started_ = false;
}

bool PtyPair::started() const { return started_ && (far_end_ == FarEnd::Free || fd_ >= 0); }

bool PtyPair::write(std::string_view data) {
  if (fd_ < 0) return false;
  std::size_t done = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (done < data.size()) {
    const ssize_t n = ::write(fd_, data.data() + done, data.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (std::chrono::steady_clock::now() > deadline) {
      return false;
    } else {
      QTest::qWait(1);  // the reader has not emptied the pty yet
    }
  }
  return true;
}

void PtyPair::read_into(std::string& received) {
  if (fd_ < 0) return;
  char buffer[4096];
  ssize_t n;
  while ((n = ::read(fd_, buffer, sizeof buffer)) > 0) received.append(buffer, static_cast<std::size_t>(n));
}

void PtyPair::close_far() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace corvel::support
