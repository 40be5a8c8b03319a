// Which remote-assistance server the help menu starts: the installation's
// own in "atelier", else x11vnc, found by the suite's program lookup.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "alvo/aide/programmes.hpp"
#include "temp_dir.hpp"

namespace corvel::alvo::aide {
namespace {

namespace fs = std::filesystem;

// atelier is relative to the data folder, so a bare "winvnc4" lies outside the atelier subfolder.
struct CasServeur {
  const char* nom;
  const char* atelier;  // file made in the data folder's atelier (nullptr: none)
  bool atelier_executable;
  bool x11vnc_sur_path;
  const char* attendu;  // "atelier", "x11vnc" or "" (none)
};

class ServeurAssistanceTrouve : public ::testing::TestWithParam<CasServeur> {};

// Writes a shell script, creating its folders; executable grants owner read, write and execute,
// otherwise only read and write.
fs::path programme(const fs::path& f, bool executable) {
  fs::create_directories(f.parent_path());
  std::ofstream(f) << "#!/bin/sh\n";
  fs::permissions(f, executable ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write);
  return f;
}

// Each case builds its own tree: the data folder, an optional atelier program and an optional
// x11vnc in a private bin folder.
TEST_P(ServeurAssistanceTrouve, TheAtelierServerComesFirstThenX11vnc) {
  const auto& c = GetParam();
  TempDir d;
  const auto donnees = d.path() / "donnees";
  fs::create_directories(donnees);
  fs::path atelier;
  if (c.atelier) atelier = programme(donnees / c.atelier, c.atelier_executable);
  fs::path x11vnc;
  if (c.x11vnc_sur_path) x11vnc = programme(d.path() / "bin" / "x11vnc", true);

  // The executable folder is never created and PATH lists only the test's bin folder, so the
  // lookup sees no program outside this tree.
  platform::ProgramSearch s;
  s.executable_folder = d.path() / "vide";
  s.data_folder = donnees;
  s.path_variable = (d.path() / "bin").string();
  const auto trouve = serveur_assistance(s);
  const std::string attendu = c.attendu;
  if (attendu.empty()) {
    EXPECT_FALSE(trouve);
  } else {
    ASSERT_TRUE(trouve);
    // Compared with the exact path created, so a match found without case must return the name as
    // it is on disk.
    EXPECT_EQ(*trouve, attendu == "atelier" ? atelier : x11vnc);
  }
}

// The atelier program wins over x11vnc and is matched without case; a ".exe" name or a
// non-executable file falls back to x11vnc; winvnc4 placed directly in the data folder is not
// found.
INSTANTIATE_TEST_SUITE_P(
    Cas, ServeurAssistanceTrouve,
    ::testing::Values(CasServeur{"atelier_avant_x11vnc", "atelier/winvnc4", true, true, "atelier"},
                      CasServeur{"atelier_sans_casse", "Atelier/WinVNC4", true, false, "atelier"},
                      CasServeur{"atelier_avec_exe", "atelier/winvnc4.exe", true, true, "x11vnc"},
                      CasServeur{"atelier_non_executable", "atelier/winvnc4", false, true, "x11vnc"},
                      CasServeur{"x11vnc_seul", nullptr, false, true, "x11vnc"},
                      CasServeur{"aucun", nullptr, false, false, ""},
                      CasServeur{"ailleurs_que_l_atelier", "winvnc4", true, false, ""}),
    [](const auto& info) { return std::string(info.param.nom); });

// The data folder given to recherche_programmes is stored unchanged in the returned search
// settings.
TEST(RechercheProgrammes, TakesTheGivenDataFolder) {
  EXPECT_EQ(recherche_programmes("/donnees/alvo").data_folder, fs::path("/donnees/alvo"));
}

}  // namespace
}  // namespace corvel::alvo::aide
