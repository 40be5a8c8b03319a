// Intake rate of one slot: the serial framer cutting a long real recording
// into packets, then acceptance and insertion into the reception buffer, in
// sentences per second and bytes per second. Also the writing of "nmea.txt".
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "centrale/acceptation_paquets.hpp"
#include "centrale/nmea_file.hpp"
#include "centrale/reception_buffer.hpp"
#include "platform/packet_framer.hpp"

namespace {

using namespace corvel;

// la.reveuse.01.nmea (33 546 lines) with the CR LF the instruments send.
const std::string& recording() {
  static const std::string text = [] {
    std::ifstream in(std::filesystem::path(CORVEL_SHARED_DATA) / "nmea/voyages/la.reveuse.01.nmea",
                     std::ios::binary);
    std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string out;
    out.reserve(raw.size() + raw.size() / 20);
    for (char c : raw) {
      if (c == '\r') continue;
      if (c == '\n') out += '\r';
      out += c;
    }
    return out;
  }();
  return text;
}

// Chunks of 64 bytes: what a port delivers per read at 38400 baud.
void BM_FramingAndBuffer(benchmark::State& state) {
  const std::string& data = recording();
  const auto chunk = static_cast<std::size_t>(state.range(0));
  std::int64_t sentences = 0;
  for (auto _ : state) {
    platform::PacketFramer framer(platform::framing_for_start_text("$"), 1024);
    centrale::Liaisons slots;
    slots.set_disponible(1, true);
    centrale::ReceptionBuffer buffer;
    std::vector<std::string> packets;
    for (std::size_t pos = 0; pos < data.size(); pos += chunk) {
      packets.clear();
      framer.feed(std::string_view(data).substr(pos, chunk), packets);
      for (const auto& p : packets) sentences += centrale::recevoir(slots, buffer, 1, p, "200000").accepte;
    }
    benchmark::DoNotOptimize(buffer.size());
  }
  state.SetItemsProcessed(sentences);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_FramingAndBuffer)->Arg(64)->Arg(4096)->Unit(benchmark::kMillisecond);

// Writing a buffer of the whole recording (about 33 000 lines) to "nmea.txt".
void BM_WriteNmeaTxt(benchmark::State& state) {
  centrale::ReceptionBuffer buffer;
  platform::PacketFramer framer(platform::framing_for_start_text("$"), 1024);
  centrale::Liaisons slots;
  for (const auto& p : framer.feed(recording())) centrale::recevoir(slots, buffer, 1, p, "200000");
  const auto file = std::filesystem::temp_directory_path() / "bench_centrale_nmea.txt";
  for (auto _ : state) centrale::ecrire_fichier_nmea(file, buffer);
  std::filesystem::remove(file);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * buffer.size()));
}
BENCHMARK(BM_WriteNmeaTxt)->Unit(benchmark::kMillisecond);

}  // namespace
