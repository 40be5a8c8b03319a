#include "shared/registre.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/registry.hpp"
#include "temp_dir.hpp"

namespace corvel::shared {
namespace {

namespace fs = std::filesystem;

void touch(const fs::path& file) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << "x";
}

class Registre : public ::testing::Test {
 protected:
  TempDir dir_;
  fs::path root() const { return dir_.path() / "disque"; }
};

TEST_F(Registre, FindsTheNamedDirectoryHoldingTheFileWithoutCase) {
  touch(root() / "Programmes" / "Alvo" / "alvo.exe");
  const auto found = recherche_dossier(root(), "ALVO", "\\alvo.exe");
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(*found, root() / "Programmes" / "Alvo");  // spelled as on disk
}

TEST_F(Registre, MatchingDirectoryWithoutTheFileIsSearchedFurther) {
  fs::create_directories(root() / "a" / "ALVO" / "vide");
  touch(root() / "a" / "ALVO" / "sous" / "alvo" / "ALVO.EXE");
  const auto found = recherche_dossier(root(), "ALVO", "\\alvo.exe");
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(*found, root() / "a" / "ALVO" / "sous" / "alvo");
}

TEST_F(Registre, FirstMatchInNameOrderWins) {
  touch(root() / "b" / "alvo" / "alvo.exe");
  touch(root() / "A" / "alvo" / "alvo.exe");
  touch(root() / "c" / "alvo" / "alvo.exe");
  const auto found = recherche_dossier(root(), "ALVO", "alvo.exe");
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(*found, root() / "A" / "alvo");
}

TEST_F(Registre, HiddenDirectoriesAndPlainFilesAreSkipped) {
  touch(root() / ".cache" / "alvo" / "alvo.exe");
  touch(root() / "ALVO");  // a file named like the directory
  EXPECT_FALSE(recherche_dossier(root(), "ALVO", "alvo.exe").has_value());
}

TEST_F(Registre, ProgramWithoutExeSuffixCounts) {
  touch(root() / "alvo" / "Alvo");
  const auto found = recherche_dossier(root(), "ALVO", "\\alvo.exe");
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(*found, root() / "alvo");
}

TEST_F(Registre, SymbolicLinkLoopEndsTheSearch) {
  fs::create_directories(root() / "boucle");
  fs::create_directory_symlink(root(), root() / "boucle" / "retour");
  EXPECT_FALSE(recherche_dossier(root(), "ALVO", "alvo.exe").has_value());
}

TEST_F(Registre, MissingRootGivesNothing) {
  EXPECT_FALSE(recherche_dossier(root() / "absent", "ALVO", "alvo.exe").has_value());
}

TEST_F(Registre, DossierRegistreSearchesFromTheRegistryValue) {
  touch(root() / "opt" / "ALVO" / "alvo.exe");
  platform::Registry reg(dir_.path() / "registry.db");
  reg.write_string(platform::kKeyCorvel, kSectionRacine, "ALVO DIR", (root() / "opt").string() + "/");
  const auto found = dossier_installation(reg);
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(*found, root() / "opt" / "ALVO");
}

TEST_F(Registre, MissingOrEmptyRegistryValueGivesNothing) {
  touch(root() / "ALVO" / "alvo.exe");
  platform::Registry reg(dir_.path() / "registry.db");
  EXPECT_FALSE(dossier_installation(reg).has_value());
  reg.write_string(platform::kKeyCorvel, kSectionRacine, "ALVO DIR", "");
  EXPECT_FALSE(dossier_installation(reg).has_value());
}

TEST_F(Registre, UpdaterVariantFindsAMovedInstallationBesideTheValue) {
  // The value names the old place; the installation now sits beside it.
  fs::create_directories(root() / "ancien");
  touch(root() / "nouveau" / "Alvo" / "alvo.exe");
  platform::Registry reg(dir_.path() / "registry.db");
  reg.write_string(platform::kKeyCorvel, kSectionRacine, "ALVO DIR", (root() / "ancien").string());
  EXPECT_FALSE(dossier_installation(reg, DepartRecherche::Valeur).has_value());
  const auto found = dossier_installation(reg, DepartRecherche::DossierParent);
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(*found, root() / "nouveau" / "Alvo");
}

TEST_F(Registre, UpdaterVariantNeverWalksTheWholeFileSystem) {
  platform::Registry reg(dir_.path() / "registry.db");
  reg.write_string(platform::kKeyCorvel, kSectionRacine, "ALVO DIR", "/");
  EXPECT_FALSE(dossier_installation(reg, DepartRecherche::DossierParent).has_value());
}

}  // namespace
}  // namespace corvel::shared
