// `alvoctl ais` and `gpsdecode` (gpsd-clients) as whole processes on the same
// 150,000 AIVDM sentences (a shared recording's, repeated), standard input
// from a file and standard output to /dev/null. Each run times the process
// by the wall clock and by the processor time it used (user + system, from
// wait4); both rates and the alvoctl/gpsdecode ratios are printed at the end.
// The processor time is the fairer figure on a loaded machine.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr std::size_t kPhrases = 150000;
const std::string kEnregistrement = std::string(CORVEL_SHARED_DATA) + "/nmea/voyages/gofree-merrimac.log";
const std::string kAlvoctl = std::string(CORVEL_BIN_DIR) + "/alvoctl";

// The input file, made once: the recording's AIVDM lines repeated.
class Entree {
 public:
  Entree() {
    std::ifstream in(kEnregistrement, std::ios::binary);
    std::vector<std::string> lignes;
    std::string l;
    while (std::getline(in, l))
      if (l.rfind("!AIVDM", 0) == 0) lignes.push_back(l.back() == '\r' ? l.substr(0, l.size() - 1) : l);
    if (lignes.empty()) throw std::runtime_error("aucune phrase AIVDM dans " + kEnregistrement);
    char modele[] = "/tmp/bench-alvoctl-ais-XXXXXX";
    const int fd = mkstemp(modele);
    if (fd < 0) throw std::runtime_error("mkstemp");
    ::close(fd);
    chemin_ = modele;
    std::ofstream out(chemin_, std::ios::binary);
    for (std::size_t i = 0; i < kPhrases; ++i) out << lignes[i % lignes.size()] << "\r\n";
  }
  ~Entree() { std::remove(chemin_.c_str()); }
  const std::string& chemin() const { return chemin_; }

 private:
  std::string chemin_;
};

const Entree& entree() {
  static const Entree e;
  return e;
}

struct Mesure {
  double mur = 0.0;  // seconds
  double cpu = 0.0;  // seconds, user + system
};

// Runs argv with the input file on standard input and /dev/null as standard
// output; throws when it cannot start or fails.
Mesure executer(const std::vector<std::string>& argv) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, entree().chemin().c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const auto debut = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int e = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (e != 0) throw std::runtime_error("impossible de lancer " + argv[0]);
  int statut = 0;
  rusage usage{};
  if (wait4(pid, &statut, 0, &usage) != pid) throw std::runtime_error("wait4");
  Mesure m;
  m.mur = std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
  m.cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
          static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  // alvoctl exits 1 when the recording has corrupted lines (reported on
  // standard error): only a death or a failure to run counts.
  if (!WIFEXITED(statut) || WEXITSTATUS(statut) > 1) throw std::runtime_error(argv[0] + " a échoué");
  return m;
}

void mesurer(benchmark::State& state, const std::vector<std::string>& argv) {
  double mur = 0.0, cpu = 0.0;
  long n = 0;
  for (auto _ : state) {
    const auto m = executer(argv);
    state.SetIterationTime(m.mur);
    mur += m.mur;
    cpu += m.cpu;
    ++n;
  }
  const double phrases = static_cast<double>(kPhrases) * static_cast<double>(n);
  state.counters["phrases/s"] = phrases / mur;
  state.counters["phrases/s_cpu"] = phrases / cpu;
}

void BM_AlvoctlAis(benchmark::State& state) { mesurer(state, {kAlvoctl, "ais"}); }
void BM_Gpsdecode(benchmark::State& state) { mesurer(state, {"gpsdecode"}); }

BENCHMARK(BM_AlvoctlAis)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_Gpsdecode)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

// Keeps each program's rates (wall, CPU) to print the ratios at the end.
class Rapport : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& r : runs) {
      const auto mur = r.counters.find("phrases/s"), cpu = r.counters.find("phrases/s_cpu");
      if (mur != r.counters.end() && cpu != r.counters.end())
        taux[r.benchmark_name().find("Alvoctl") != std::string::npos ? "alvoctl" : "gpsdecode"] = {
            mur->second.value, cpu->second.value};
    }
  }
  std::map<std::string, std::pair<double, double>> taux;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (std::system("command -v gpsdecode >/dev/null 2>&1") != 0) {
    std::fprintf(stderr, "gpsdecode (gpsd-clients) absent: no comparison\n");
    return 1;
  }
  Rapport rapport;
  benchmark::RunSpecifiedBenchmarks(&rapport);
  const auto& taux = rapport.taux;
  std::printf("\n%zu AIVDM sentences (%s, repeated), whole processes, output to /dev/null\n", kPhrases,
              kEnregistrement.c_str());
  std::printf("%-12s %20s %20s\n", "", "wall (sentences/s)", "CPU (sentences/s)");
  for (const auto& [nom, t] : taux) std::printf("%-12s %20.0f %20.0f\n", nom.c_str(), t.first, t.second);
  const auto a = taux.find("alvoctl"), g = taux.find("gpsdecode");
  if (a != taux.end() && g != taux.end())
    std::printf("%-12s %20.2f %20.2f\n", "ratio", a->second.first / g->second.first,
                a->second.second / g->second.second);
  benchmark::Shutdown();
  return 0;
}
