/*
 * Copies the installed version from updater.ini into sponsor.ini, then reads back the two texts
 * and the version for the window.
 */
#include "launcher/sponsor.hpp"

#include <stdexcept>

#include "platform/ini_file.hpp"
#include "platform/paths.hpp"

namespace corvel::launcher {

TextesSponsor preparer_sponsor(const std::filesystem::path& dossier) {
  platform::IniFile sponsor(platform::resolve_path(dossier, "sponsor.ini"));
  const auto updater = platform::resolve_path(dossier, "updater.ini");
  std::error_code ec;
  if (std::filesystem::is_regular_file(updater, ec)) {
    // A missing Version key reads empty and is written as empty, which blanks both keys.
    const std::string version = platform::IniFile(updater).read_string("Sponsor", "Version", "");
    try {
      sponsor.write_string("Sponsor", "Version", version);
      sponsor.write_string("Sponsor", "Caption", version);
    } catch (const std::runtime_error&) {
      // A read-only installation: the labels show what sponsor.ini holds.
    }
  }
  // Version is read after the write, so it shows the copied value unless the write failed.
  return {sponsor.read_string("Sponsor", "Texte1", ""), sponsor.read_string("Sponsor", "Texte2", ""),
          sponsor.read_string("Sponsor", "Version", "")};
}

}  // namespace corvel::launcher
