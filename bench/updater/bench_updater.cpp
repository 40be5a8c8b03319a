// A 50 MB download from the local FTP server (pyftpdlib on 127.0.0.1) by the
// updater's client and by the curl program on the same server, same file;
// the ratio of their rates is printed at the end (target: at least 0.9).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QProcess>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "serveur_ftp.hpp"
#include "temp_dir.hpp"
#include "updater/client_ftp.hpp"

namespace {

namespace fs = std::filesystem;
using corvel::test::ServeurFtp;
using corvel::updater::ClientFtp;

constexpr std::size_t kTaille = 50u * 1024u * 1024u;

// The best of the runs: the disk's write-back and the other loads of the
// machine only ever add time, so the fastest run is each program's own pace.
struct Mesure {
  double meilleure = 0, totale = 0;
  int fois = 0;
  void ajouter(double s) {
    meilleure = fois == 0 ? s : std::min(meilleure, s);
    totale += s;
    ++fois;
  }
  double debit() const { return fois > 0 ? double(kTaille) / meilleure : 0; }
  double debit_moyen() const { return fois > 0 ? double(kTaille) * fois / totale : 0; }
};

void telecharger_client(benchmark::State& state, const ServeurFtp& serveur, const fs::path& ici, Mesure& m) {
  for (auto _ : state) {
    // Both programs write a new file: the disk's cost of replacing one is not measured.
    fs::remove(ici / "gros.updater");
    const auto debut = std::chrono::steady_clock::now();
    ClientFtp client(serveur.reglages());
    client.connecter();
    client.telecharger("gros.updater", ici / "gros.updater");
    client.fermer();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
    state.SetIterationTime(s);
    m.ajouter(s);
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kTaille));
}

void telecharger_curl(benchmark::State& state, const ServeurFtp& serveur, const fs::path& ici, Mesure& m) {
  // The credentials in a netrc file, not on curl's command line.
  const fs::path netrc = ici / "netrc";
  std::ofstream(netrc) << "machine 127.0.0.1 login " << serveur.utilisateur() << " password " << serveur.mot_de_passe()
                       << "\n";
  fs::permissions(netrc, fs::perms::owner_read | fs::perms::owner_write);
  const QString url = QStringLiteral("ftp://127.0.0.1:%1/updater/gros.updater").arg(serveur.port());
  for (auto _ : state) {
    fs::remove(ici / "curl.updater");
    const auto debut = std::chrono::steady_clock::now();
    QProcess curl;
    curl.start(QStringLiteral("curl"), {"-s", "--netrc-file", QString::fromStdString(netrc.string()), "-o",
                                        QString::fromStdString((ici / "curl.updater").string()), url});
    if (!curl.waitForFinished(600000) || curl.exitCode() != 0) {
      state.SkipWithError("curl a échoué");
      break;
    }
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
    state.SetIterationTime(s);
    m.ajouter(s);
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kTaille));
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  ServeurFtp serveur;
  {
    std::ofstream f(serveur.racine() / "updater" / "gros.updater", std::ios::binary);
    std::string bloc(1 << 20, '\0');
    for (std::size_t i = 0; i < bloc.size(); ++i) bloc[i] = char(i * 2654435761u >> 24);
    for (std::size_t i = 0; i < kTaille / bloc.size(); ++i) f.write(bloc.data(), std::streamsize(bloc.size()));
  }
  TempDir ici;
  Mesure client, curl;
  benchmark::RegisterBenchmark("Telechargement50Mo/updater", [&](benchmark::State& s) {
    telecharger_client(s, serveur, ici.path(), client);
  })->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Telechargement50Mo/curl", [&](benchmark::State& s) {
    telecharger_curl(s, serveur, ici.path(), curl);
  })->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (client.fois > 0 && curl.fois > 0)
    std::printf("Rapport des débits updater / curl (meilleurs passages) : %.2f (updater %.1f Mo/s, curl %.1f Mo/s)\n",
                client.debit() / curl.debit(), client.debit() / 1e6, curl.debit() / 1e6);
  if (client.fois > 0 && curl.fois > 0)
    std::printf("Rapport des débits moyens : %.2f (updater %.1f Mo/s, curl %.1f Mo/s)\n",
                client.debit_moyen() / curl.debit_moyen(), client.debit_moyen() / 1e6, curl.debit_moyen() / 1e6);
  return 0;
}
