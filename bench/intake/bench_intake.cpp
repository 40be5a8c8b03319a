// AIS messages decoded per second here and by gpsdecode on the same file in
// the same run (the ratio is printed), and one full 4000-character buffer
// decoded with the shipped rule rows.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "alvo/targets/ais_fragments.hpp"
#include "alvo/targets/ais_message.hpp"
#include "alvo/intake/decodeur.hpp"
#include "alvo/intake/phrase.hpp"
#include "alvo/intake/tampon.hpp"
#include "platform/csv.hpp"
#include "shared/contrats/nmea_txt.hpp"

namespace in = corvel::alvo::intake;
namespace tg = corvel::alvo::targets;

namespace {

const std::string kAisFile = std::string(CORVEL_SHARED_DATA) + "/nmea/voyages/gofree-merrimac.log";

std::vector<std::string> lines_of(const std::string& file) {
  std::ifstream f(file, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  return corvel::contrats::decouper_lignes(text);
}

// Decodes every AIS sentence of the lines; returns the messages decoded.
long decode_all(const std::vector<std::string>& lines) {
  tg::AssembleurAis a;
  long n = 0;
  for (const auto& l : lines) {
    if (l.size() < 7 || l[0] != '!') continue;
    std::string_view s = l;
    const auto star = s.find('*');
    if (star != std::string_view::npos) s = s.substr(0, std::min(s.size(), star + 3));
    if (!in::controle_valide(s)) continue;
    const auto p = tg::lire_phrase_ais(s);
    if (!p) continue;
    const auto r = a.ajouter(*p);
    if (r.etat == tg::AssembleurAis::Etat::Complet && tg::decoder_charge(r.charge).message) ++n;
  }
  return n;
}

void BM_AisDecodage(benchmark::State& state) {
  const auto lines = lines_of(kAisFile);
  long n = 0;
  for (auto _ : state) n += decode_all(lines);
  state.counters["messages/s"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AisDecodage)->Unit(benchmark::kMillisecond);

void BM_TamponPlein(benchmark::State& state) {
  std::ifstream f(std::string(CORVEL_DATA_DIR) + "/bd/centrale.csv", std::ios::binary);
  std::string csv((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  std::vector<in::Regle> rules;
  const auto recs = corvel::platform::csv::parse(csv);
  for (std::size_t i = 1; i < recs.size(); ++i)
    rules.push_back(in::regle_depuis(recs[i][0], std::stoll(recs[i][1]), std::stoll(recs[i][2])));
  auto lines = lines_of(std::string(CORVEL_SHARED_DATA) + "/nmea/voyages/la.reveuse.01.nmea");
  const auto full = in::construire_tampon(lines);  // keeps what fits: a full buffer
  in::t_result_analyse r;
  long ais = 0;
  in::CiblesTampon c;
  c.ais = [&](std::string_view, int) { ++ais; };
  for (auto _ : state) {
    auto t = full;
    r.effacer_drapeaux();
    in::decoder(t, rules, r, c);
    benchmark::DoNotOptimize(r.valeurs);
  }
  state.counters["caracteres"] = static_cast<double>(full.texte.size());
}
BENCHMARK(BM_TamponPlein)->Unit(benchmark::kMicrosecond);

// gpsdecode on the same file, timed over several runs; prints the ratio.
void comparer_gpsdecode() {
  if (std::system("command -v gpsdecode >/dev/null 2>&1") != 0) {
    std::printf("gpsdecode absent: no comparison\n");
    return;
  }
  const auto lines = lines_of(kAisFile);
  constexpr int kRuns = 5;
  const auto t0 = std::chrono::steady_clock::now();
  long ours = 0;
  for (int i = 0; i < 50; ++i) ours += decode_all(lines);
  const double ours_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  const auto t1 = std::chrono::steady_clock::now();
  for (int i = 0; i < kRuns; ++i)
    if (std::system(("gpsdecode < '" + kAisFile + "' > /dev/null 2>&1").c_str()) != 0) break;
  const double theirs_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count();
  const long per_run = ours / 50;
  const double ours_rate = static_cast<double>(ours) / ours_s;
  const double theirs_rate = static_cast<double>(per_run) * kRuns / theirs_s;
  std::printf("AIS %s: %ld messages; here %.0f msg/s, gpsdecode %.0f msg/s (whole process, JSON out); ratio %.1fx\n",
              kAisFile.c_str(), per_run, ours_rate, theirs_rate, ours_rate / theirs_rate);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  comparer_gpsdecode();
  return 0;
}
