// Bus round trips against a plain socket receiver on a thread of this
// process: connect, frame, (reply), close — the cost a program pays per
// posted or sent message.
#include <benchmark/benchmark.h>

#include <poll.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/bus_client.hpp"
#include "platform/bus_server.hpp"

namespace {

using namespace corvel::platform;

constexpr std::uint32_t kStop = 0xFFFFFFFF;

// Answers every send with wparam + lparam and counts posts.
class Receiver {
 public:
  explicit Receiver(const std::string& title) : listener_(title), thread_([this] { run(); }) {}
  ~Receiver() {
    post_message(listener_.title(), kStop);
    thread_.join();
  }
  std::uint64_t posts() const { return posts_.load(); }

 private:
  void run() {
    for (;;) {
      pollfd p{listener_.fd(), POLLIN, 0};
      if (::poll(&p, 1, -1) <= 0) continue;
      while (auto peer = listener_.accept_peer()) {
        FrameReader reader;
        pollfd q{peer.get(), POLLIN, 0};
        while (reader.read_from(peer.get()) == FrameReader::State::reading) ::poll(&q, 1, 1000);
        if (reader.state() != FrameReader::State::complete) continue;
        const BusMessage& m = reader.frame().message;
        if (m.msg == kStop) return;
        if (reader.frame().kind == FrameKind::send)
          write_reply(peer.get(), m.wparam + m.lparam);
        else
          posts_.fetch_add(1);
      }
    }
  }

  BusListener listener_;
  std::atomic<std::uint64_t> posts_{0};
  std::thread thread_;
};

std::string runtime_folder() {
  char templ[] = "/tmp/corvel-bench-XXXXXX";
  const char* dir = ::mkdtemp(templ);
  return dir ? std::string(dir) : std::string("/tmp");
}

void BM_PostRoundTrip(benchmark::State& state) {
  const std::string folder = runtime_folder();
  ::setenv("CORVEL_RUNTIME_DIR", folder.c_str(), 1);
  std::uint64_t sent = 0;
  {
    Receiver receiver("centrale");
    for (auto _ : state) {
      if (!post_message("centrale", 1124, 1, 2)) state.SkipWithError("post failed");
      ++sent;
    }
    // Count only messages the receiver really got.
    while (receiver.posts() < sent) std::this_thread::yield();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(sent));
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PostRoundTrip)->UseRealTime();

void BM_SendRoundTrip(benchmark::State& state) {
  const std::string folder = runtime_folder();
  ::setenv("CORVEL_RUNTIME_DIR", folder.c_str(), 1);
  {
    Receiver receiver("alvo_exe");
    std::int64_t i = 0;
    for (auto _ : state) {
      const auto r = send_message("alvo_exe", 1125, i, 1);
      if (!r || *r != i + 1) state.SkipWithError("wrong send result");
      ++i;
    }
  }
  state.SetItemsProcessed(state.iterations());
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SendRoundTrip)->UseRealTime();

void BM_FindWindow(benchmark::State& state) {
  const std::string folder = runtime_folder();
  ::setenv("CORVEL_RUNTIME_DIR", folder.c_str(), 1);
  {
    Receiver receiver("Repetiteurs");
    for (auto _ : state) benchmark::DoNotOptimize(find_window("repetiteurs"));
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_FindWindow)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
