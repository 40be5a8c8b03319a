// Nine slots fed at the full rate of 38400 baud with real recordings for a
// minute, while the main program's stand-in collects "nmea.txt" and clears the
// buffer every two seconds: every sentence that entered comes out exactly
// once, none cut or merged.
#include <errno.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "harness.hpp"

namespace corvel::centrale::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new QtApplication<QCoreApplication>);

using namespace std::chrono_literals;

constexpr auto kDuration = 60s;
constexpr double kBytesPerSecond = 38400.0 / 10.0;  // 8 data bits, start and stop bits
constexpr std::size_t kMaxPacket = 1024;             // the program's bound on a packet

struct Source {
  const char* file;  // below the shared NMEA data
  const char* start;  // the slot's "Start"
};

// The recording's lines (without CR or LF), repeated until they fill the
// minute of the slot.
std::vector<std::string> lines_for_a_minute(const fs::path& file) {
  std::vector<std::string> base;
  std::string text = read_file(file);
  std::size_t pos = 0;
  while (pos < text.size()) {
    auto end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    std::erase(line, '\r');
    base.push_back(std::move(line));
    pos = end + 1;
  }
  const std::size_t budget = static_cast<std::size_t>(kBytesPerSecond * std::chrono::seconds(kDuration).count());
  std::vector<std::string> out;
  std::size_t bytes = 0;
  for (std::size_t i = 0; bytes < budget; i = (i + 1) % base.size()) {
    bytes += base[i].size() + 2;
    out.push_back(base[i]);
  }
  return out;
}

// The lines the program must keep, worked out from the framing rules: with a
// start character, a packet runs from its last occurrence in the line to the
// CR LF; without one, from the LF ending a line to the CR ending the next.
// The first packet of the slot is dropped; packets over the bound, empty ones
// and those holding a NUL never enter.
std::vector<std::string> expected_lines(const std::vector<std::string>& lines, const std::string& start) {
  std::vector<std::string> packets;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (start.empty()) {
      if (i == 0) continue;  // no LF before the first line
      packets.push_back(lines[i]);
    } else {
      const auto at = lines[i].rfind(start[0]);
      if (at == std::string::npos) continue;
      packets.push_back(lines[i].substr(at));
    }
  }
  std::vector<std::string> kept;
  for (std::size_t i = 1; i < packets.size(); ++i) {
    const std::string& p = packets[i];
    if (p.size() + 2 > kMaxPacket || p.empty() || p.find('\0') != std::string::npos) continue;
    kept.push_back(p);
  }
  return kept;
}

// Writes `data` to a pty at the serial rate, in small pieces that cut
// sentences anywhere.
void feed(int fd, const std::string& data, std::atomic<bool>& failed) {
  const auto begin = std::chrono::steady_clock::now();
  std::size_t done = 0;
  while (done < data.size()) {
    std::this_thread::sleep_for(20ms);
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    const auto due = std::min(data.size(), static_cast<std::size_t>(elapsed * kBytesPerSecond));
    while (done < due) {
      const ssize_t n = ::write(fd, data.data() + done, due - done);
      if (n > 0) {
        done += static_cast<std::size_t>(n);
      } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
        failed = true;
        return;
      } else {
        std::this_thread::sleep_for(1ms);
      }
    }
  }
}

TEST(Charge, NineSlotsAtFullRateLoseNothingAndDuplicateNothingAcrossCollections) {
  const fs::path nmea = fs::path(CORVEL_SHARED_DATA) / "nmea";
  const Source sources[kSlotCount] = {
      {"voyages/gx.to.gavres.nmea", "$"},      {"voyages/2010-11-03.Taiohae.nmea", "$"},
      {"voyages/la.reveuse.01.nmea", "$"},     {"voyages/la.reveuse.01.nmea", "!"},
      {"voyages/gofree-merrimac.log", "!"},   {"voyages/gofree-merrimac.log", "$"},
      {"gpsd/bundg_zeus_9.log", "$"},         {"gpsd/hemi.log", ""},
      {"gpsd/sounder.log", "$"},
  };
  Installation inst;
  std::vector<std::unique_ptr<PtyPair>> pairs;
  std::vector<std::string> streams;
  std::map<std::string, long> expected;  // line -> times it must come out
  std::size_t expected_total = 0;
  {
    Configuration c = inst.configuration();
    c.set_mult(ChampMult::Lignes, "2000");
    for (int n = 1; n <= kSlotCount; ++n) {
      const Source& s = sources[n - 1];
      pairs.push_back(std::make_unique<PtyPair>(inst.folder(), "com" + std::to_string(n)));
      ASSERT_TRUE(pairs.back()->started());
      inst.map_port("COM" + std::to_string(n), pairs.back()->device());
      c.set_port(n, ChampPort::Etat, "1");
      c.set_port(n, ChampPort::Start, s.start);
      c.set_port(n, ChampPort::Vitesse, "38400");
      const auto lines = lines_for_a_minute(nmea / s.file);
      std::string stream;
      for (const auto& l : lines) stream += l + "\r\n";
      streams.push_back(std::move(stream));
      for (auto& l : expected_lines(lines, s.start)) {
        ++expected[l];
        ++expected_total;
      }
    }
  }
  ASSERT_GT(expected_total, 30000u);

  AlvoStandIn alvo;
  ASSERT_TRUE(inst.start());
  ASSERT_TRUE(inst.send(contrats::vers_centrale::kActiverPorts));

  std::atomic<bool> failed{false};
  std::atomic<int> finished{0};
  std::vector<std::thread> writers;
  for (int n = 0; n < kSlotCount; ++n)
    writers.emplace_back([&, n] {
      feed(pairs[static_cast<std::size_t>(n)]->fd(), streams[static_cast<std::size_t>(n)], failed);
      ++finished;
    });

  std::map<std::string, long> received;
  std::size_t received_total = 0;
  int cycles = 0;
  auto cycle = [&] {
    const auto lines = inst.collect();
    if (!lines) return false;
    for (const auto& l : *lines) {
      ++received[l];
      ++received_total;
    }
    ++cycles;
    return inst.send(contrats::vers_centrale::kRechargerRoute);
  };
  bool cycles_ok = true;
  while (finished < kSlotCount) {
    wait_for([&] { return finished == kSlotCount; }, 2000);  // the main program's pace
    cycles_ok = cycle() && cycles_ok;
  }
  for (auto& w : writers) w.join();
  ASSERT_FALSE(failed);
  // The last bytes may still be on their way through socat and the port.
  wait_for([&] {
    cycle();
    return received_total >= expected_total;
  });
  EXPECT_TRUE(cycles_ok);
  EXPECT_GT(cycles, 20);
  EXPECT_TRUE(inst.running());

  std::size_t missing = 0, extra = 0;
  std::vector<std::string> examples;
  for (const auto& [line, count] : expected) {
    const auto it = received.find(line);
    const long got = it == received.end() ? 0 : it->second;
    if (got < count) missing += static_cast<std::size_t>(count - got);
    if (got > count) extra += static_cast<std::size_t>(got - count);
    if (got != count && examples.size() < 5) examples.push_back(line + " x" + std::to_string(got));
  }
  for (const auto& [line, count] : received)
    if (!expected.count(line)) {
      extra += static_cast<std::size_t>(count);
      if (examples.size() < 10) examples.push_back("unexpected: " + line);
    }
  EXPECT_EQ(missing, 0u);
  EXPECT_EQ(extra, 0u);
  EXPECT_EQ(received_total, expected_total);
  for (const auto& e : examples) ADD_FAILURE() << e;
  if (HasFailure()) std::cerr << inst.errors();
}

}  // namespace
}  // namespace corvel::centrale::test
