// The engine's case-blind lookup of the files a definitions text names.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "geodesy/chemin.hpp"
#include "temp_dir.hpp"

namespace corvel::geodesy {
namespace {

struct Recherche {
  const char* nom;
  const char* demande;
  const char* attendu;  // relative to the base folder
};

void PrintTo(const Recherche& r, std::ostream* os) { *os << r.demande; }

class SansCasse : public ::testing::TestWithParam<Recherche> {};

TEST_P(SansCasse, FindsTheSpellingOnDisk) {
  TempDir d;
  std::filesystem::create_directory(d.path() / "sous");
  for (const char* f : {"Grille.txt", "grille.txt", "sous/Fichier.DAT"}) d.write(f, "x");
  EXPECT_EQ(TrouverSansCasse(d.path(), GetParam().demande), d.path() / GetParam().attendu);
}

INSTANTIATE_TEST_SUITE_P(
    Chemin, SansCasse,
    ::testing::Values(
        // Two spellings on disk and neither is the one asked for: the smallest
        // name, whatever the order of the folder.
        Recherche{"TwoCandidatesGiveTheSmallestName", "GRILLE.TXT", "Grille.txt"},
        Recherche{"ExactSpellingWinsOverAnother", "grille.txt", "grille.txt"},
        Recherche{"ExactSpellingWinsOverTheSmallest", "Grille.txt", "Grille.txt"},
        Recherche{"BackslashSeparatesFolders", "SOUS\\fichier.dat", "sous/Fichier.DAT"},
        Recherche{"LeadingSeparatorAndDotPartsAreSkipped", "\\sous/./FICHIER.dat", "sous/Fichier.DAT"},
        Recherche{"MissingFolderKeepsTheRestAsWritten", "Absent/FICHIER.DAT", "Absent/FICHIER.DAT"},
        Recherche{"MissingFileInAFoundFolder", "SOUS/Absent.txt", "sous/Absent.txt"}),
    [](const auto& info) { return std::string(info.param.nom); });

}  // namespace
}  // namespace corvel::geodesy
