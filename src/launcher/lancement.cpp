/*
 * Puts the chart server's files from the XMAP folder beside the launcher, marks sponsor.ini, then
 * brings the running main program forward over the bus or starts it. copier_xmap finds each source
 * through existant and writes it through copier_a_cote. lancement_normal does the copies and both
 * sponsor writes before it tries to restore or start, so they happen even when the main program is
 * already running.
 */
#include "launcher/lancement.hpp"

#include <stdexcept>
#include <system_error>

#include "platform/bus_client.hpp"
#include "platform/bus_message.hpp"
#include "platform/ini_file.hpp"
#include "platform/paths.hpp"
#include "platform/qt/process_start.hpp"

namespace corvel::launcher {

namespace fs = std::filesystem;

namespace {

// The file `nom` below `dossier`, also without its Windows suffix.
fs::path existant(const fs::path& dossier, const std::string& nom, const std::string& sans_suffixe) {
  std::error_code ec;
  auto p = platform::resolve_path(dossier, nom);
  // The unsuffixed name is tried only when the suffixed file is missing and a fallback name was
  // given. With an empty fallback, the suffixed path comes back even when it is absent, and
  // copier_a_cote then returns false for it.
  if (fs::is_regular_file(p, ec) || sans_suffixe.empty()) return p;
  return platform::resolve_path(dossier, sans_suffixe);
}

bool copier_a_cote(const fs::path& source, const fs::path& destination) {
  std::error_code ec;
  if (!fs::is_regular_file(source, ec)) return false;
  fs::path aside = destination;
  aside += ".copie";
  // The copy goes to a side file first, so a failed copy leaves the destination as it was.
  if (!fs::copy_file(source, aside, fs::copy_options::overwrite_existing, ec)) return false;
  // The rename replaces the name only: a program running from the old file keeps it.
  fs::rename(aside, destination, ec);
  if (ec) {
    // A failed rename leaves no side file behind.
    fs::remove(aside, ec);
    return false;
  }
  return true;
}

void ecrire_sponsor(const fs::path& dossier, const char* cle) {
  try {
    platform::IniFile(platform::resolve_path(dossier, "sponsor.ini")).write_string("Sponsor", cle, "OUI");
  } catch (const std::runtime_error&) {
    // Failed writes are skipped as failed copies are: the launch goes on.
  }
}

}  // namespace

int copier_xmap(const fs::path& dossier) {
  int copies = 0;
  const fs::path xmap = platform::resolve_path(dossier, "XMAP");
  struct Paire {
    const char* nom;
    const char* sans_suffixe;
  };
  for (const auto& [nom, sans_suffixe] : {Paire{"chartsrv.exe", "chartsrv"}, Paire{"cmWin32.dll", ""}}) {
    const fs::path source = existant(xmap, nom, sans_suffixe);
    // The destination takes the source's own name (a program without ".exe" stays so).
    const fs::path destination = platform::resolve_path(dossier, source.filename().string());
    if (copier_a_cote(source, destination)) {
      std::error_code ec;
      // The copy takes the source's permission bits, so a program stays runnable. An error here
      // neither undoes the copy nor stops it being counted.
      fs::permissions(destination, fs::status(source, ec).permissions(), ec);
      ++copies;
    }
  }
  return copies;
}

Lancement lancement_normal(const fs::path& dossier, const platform::ProgramSearch& recherche) {
  copier_xmap(dossier);
  ecrire_sponsor(dossier, "XMAP");
  ecrire_sponsor(dossier, "Accueil");
  Lancement l;
  // Restore is chosen only when the window is found and the restore message is posted; the result
  // of the show message is not checked.
  if (platform::find_window(kTitreAlvo) && platform::post_message(kTitreAlvo, platform::kBusRestore)) {
    platform::post_message(kTitreAlvo, platform::kBusShow);
    l.issue = IssueLancement::Restaure;
    return l;
  }
  // Each start status maps to one outcome, and the program path is kept whatever the status.
  const auto r = platform::start_program(kCommandeAlvo, dossier, recherche);
  l.programme = r.program;
  switch (r.status) {
    case platform::StartStatus::started:
      l.issue = IssueLancement::Demarre;
      break;
    case platform::StartStatus::not_found:
      l.issue = IssueLancement::Introuvable;
      break;
    case platform::StartStatus::failed:
      l.issue = IssueLancement::Echec;
      break;
  }
  return l;
}

}  // namespace corvel::launcher
