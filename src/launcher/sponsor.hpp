#pragma once
// What the launcher reads from and writes to "sponsor.ini" (section
// "Sponsor") of the installation, its current directory.
#include <filesystem>
#include <string>

namespace corvel::launcher {

struct TextesSponsor {
  std::string texte1, texte2, version;
};

// The installed version of "updater.ini", when that file exists, copied as
// "Version" and "Caption"; then "Texte1", "Texte2" and "Version" read (a
// missing file or key reads empty). A sponsor.ini that cannot be written
// keeps its values: the window shows what it holds.
TextesSponsor preparer_sponsor(const std::filesystem::path& dossier);

}  // namespace corvel::launcher
