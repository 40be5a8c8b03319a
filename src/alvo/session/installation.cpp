#include "alvo/session/installation.hpp"

#include <system_error>

#include "platform/ini_file.hpp"
#include "platform/paths.hpp"
#include "platform/process_files.hpp"
#include "platform/registry.hpp"
#include "shared/registre.hpp"

namespace corvel::alvo::session {

namespace fs = std::filesystem;

namespace {

// A folder name as one argument of a Windows command line.
std::string argument(const std::string& s) {
  return s.find_first_of(" \t") == std::string::npos ? s : "\"" + s + "\"";
}

}  // namespace

int preparer_dossier_commun(const fs::path& commun, const fs::path& dossier) {
  std::error_code ec;
  fs::create_directories(platform::resolve_path(commun, "analyse/archive"), ec);
  if (fs::exists(platform::resolve_path(commun, "valpolold.db"))) return 0;
  struct Copie { const char* de; const char* vers; };
  static const Copie copies[] = {
      {"temp/valpol.db", "valpol.db"},
      {"temp/Relevés.xls", "Relevés.xls"},
      {"temp/valpol.px", "valpol.px"},
      {"temp/analyse/archives/Navire", "Analyse/archive/Navire"},
      {"temp/Analyse/archives/Navire.pol", "Analyse/archive/Navire.pol"},
  };
  int n = 0;
  for (const auto& c : copies)
    if (platform::copy_file(platform::resolve_path(dossier, c.de), platform::resolve_path(commun, c.vers), false))
      ++n;
  return n;
}

void supprimer_marqueurs(const fs::path& dossier) {
  for (const char* f : {"bd/journal.val", "bd/boîtier.val", "bd/historique.val", "bd/serveur.val", "nmea.txt"})
    platform::delete_file(platform::resolve_path(dossier, f));
}

void creer_dossiers_session(const fs::path& dossier) {
  std::error_code ec;
  fs::create_directories(platform::resolve_path(dossier, "Dessin"), ec);
  fs::create_directories(platform::resolve_path(dossier, "Releves"), ec);
}

const std::vector<std::string>& cles_packs() {
  static const std::vector<std::string> cles{"Cartesdemo", "Courantsdemo", "Mediterranee", "Corse",
                                             "Manche",     "MancheEst",    "Bretagne",     "Bretagnesud",
                                             "Atlantique", "Courants"};
  return cles;
}

void enregistrer_packs(const platform::Registry& registre, const fs::path& installation) {
  platform::IniFile ini(platform::resolve_path(installation, "alvobase.ini"));
  // Each pack registers its folder under a registry value of its own key name
  // and holds its installer; the help documents hold their start page.
  std::vector<std::pair<std::string, std::string>> packs;
  for (const auto& cle : cles_packs()) packs.push_back({cle, "packsetup.exe"});
  packs.push_back({"Easyalvo", "easy_alvo.htm"});
  for (const auto& [cle, fichier] : packs) {
    auto dossier = shared::dossier_registre(registre, cle, cle, fichier);
    if (dossier) ini.write_string("Repertoires", cle, dossier->string());
  }
}

std::optional<PackEnAttente> pack_en_attente(const fs::path& installation) {
  platform::IniFile ini(platform::resolve_path(installation, "alvobase.ini"));
  for (const auto& cle : cles_packs()) {
    const std::string dossier = ini.read_string("Repertoires", cle, "");
    if (dossier.empty()) continue;
    if (fs::is_regular_file(platform::resolve_path(dossier, "cartes.ini")))
      return PackEnAttente{dossier, argument((fs::path(dossier) / "packsetup.exe").string()) + " " +
                                        argument(dossier)};
  }
  return std::nullopt;
}

}  // namespace corvel::alvo::session
