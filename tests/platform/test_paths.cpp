// File names resolved without case below a base folder.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/paths.hpp"
#include "temp_dir.hpp"

using corvel::platform::resolve_path;

TEST(Paths, ExistingSpellingsAreFoundWithoutCaseAndNewNamesAreLowerCase) {
  TempDir dir;
  const auto& base = dir.path();
  std::filesystem::create_directories(base / "Bd");
  std::ofstream(base / "Bd" / "log.DB") << "x";
  std::ofstream(base / "Carte.txt") << "x";
  struct Case {
    const char* asked;
    std::filesystem::path expected;
  } cases[] = {
      {"\\bd\\log.db", base / "Bd" / "log.DB"},
      {"bd/LOG.db", base / "Bd" / "log.DB"},
      {"carte.txt", base / "Carte.txt"},
      {"CARTE.TXT", base / "Carte.txt"},
      {"bd\\Journal.DB", base / "Bd" / "journal.db"},          // new file, lower case
      {"\\Cartes\\Courants\\X.db", base / "cartes" / "courants" / "x.db"},  // new folders too
      {"bd\\.\\..\\Carte.txt", base / "Carte.txt"},
  };
  for (const auto& c : cases) EXPECT_EQ(resolve_path(base, c.asked), c.expected) << c.asked;
}

TEST(Paths, TwoSpellingsOnDiskAlwaysResolveToTheSameOne) {
  TempDir dir;
  std::ofstream(dir.path() / "Log.db") << "a";
  std::ofstream(dir.path() / "LOG.db") << "b";
  // Neither the asked spelling nor the lower case exists: the first by name.
  EXPECT_EQ(resolve_path(dir.path(), "log.DB"), dir.path() / "LOG.db");
  EXPECT_EQ(resolve_path(dir.path(), "lOg.Db"), dir.path() / "LOG.db");
  EXPECT_EQ(resolve_path(dir.path(), "Log.db"), dir.path() / "Log.db");  // exact spelling wins
}

TEST(Paths, AccentedNamesMatchWithoutCase) {
  TempDir dir;
  std::ofstream(dir.path() / "Relevés.db") << "x";
  EXPECT_EQ(resolve_path(dir.path(), "RELEVÉS.DB"), dir.path() / "Relevés.db");
}
