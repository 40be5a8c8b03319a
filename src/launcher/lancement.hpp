#pragma once
// The normal launch: the chart server's files of the "XMAP" folder put in
// place, "XMAP" and "Accueil" marked in sponsor.ini, and the main program
// brought forward through the bus or started in normal mode.
#include <filesystem>
#include <string>

#include "platform/process_lookup.hpp"

namespace corvel::launcher {

inline constexpr const char* kTitreAlvo = "alvo_exe";
inline constexpr const char* kCommandeAlvo = "alvo_exe 71402563 1";

// Copies "XMAP/chartsrv.exe" to "chartsrv.exe" and "XMAP/cmWin32.dll" to
// "cmWin32.dll" (names without case, a program also without ".exe"), each
// written aside and renamed over the old one, so that a running chart
// server keeps its file. A missing source leaves the destination; failures
// are skipped. Returns how many files were copied.
int copier_xmap(const std::filesystem::path& dossier);

enum class IssueLancement {
  Restaure,    // the running main program was brought forward
  Demarre,     // started, detached: it outlives the launcher
  Introuvable, // no alvo_exe to start
  Echec,       // found but could not start
};

struct Lancement {
  IssueLancement issue = IssueLancement::Introuvable;
  std::filesystem::path programme;
};

// Step 3 of the launcher: XMAP files, "XMAP" = "OUI", "Accueil" = "OUI",
// then restore or start.
Lancement lancement_normal(const std::filesystem::path& dossier, const platform::ProgramSearch& recherche);

}  // namespace corvel::launcher
