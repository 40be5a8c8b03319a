#pragma once
// Waiting on a condition while the Qt event loop runs: the upper bound is a
// safety net for a broken program, never a pause a test relies on.
#include <QTest>

#include <functional>

namespace corvel::support {

constexpr int kAttenteMs = 20000;

inline bool attendre(const std::function<bool()>& condition, int ms = kAttenteMs) {
  return QTest::qWaitFor(condition, ms);
}

// The same, running `entre_deux` before each look (a recording fed to a port
// a few lines at a time, say).
inline bool attendre(const std::function<bool()>& condition, const std::function<void()>& entre_deux,
                     int ms = kAttenteMs) {
  return QTest::qWaitFor(
      [&] {
        entre_deux();
        return condition();
      },
      ms);
}

}  // namespace corvel::support
