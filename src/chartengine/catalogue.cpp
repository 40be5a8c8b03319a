#include "chartengine/catalogue.hpp"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <set>

namespace corvel::chartengine {

namespace {

std::string minuscules(std::string t) {
  std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return t;
}

bool est_cellule_de_base(const std::filesystem::path& p) { return minuscules(p.extension().string()) == ".000"; }

int nombre(const std::string& t, std::size_t debut, std::size_t longueur) {
  if (debut + longueur > t.size()) return -1;
  int v = 0;
  for (std::size_t i = debut; i < debut + longueur; ++i) {
    const unsigned char c = static_cast<unsigned char>(t[i]);
    if (c == ' ') continue;
    if (!std::isdigit(c)) return -1;
    v = v * 10 + (c - '0');
  }
  return v;
}

// A path of the catalogue names folders with '\'; the file system may spell
// them in another case.
std::filesystem::path resoudre(const std::filesystem::path& racine, const std::string& relatif) {
  std::filesystem::path p = racine;
  std::string morceau;
  auto avancer = [&p](const std::string& nom) {
    if (nom.empty()) return;
    std::error_code ec;
    if (!std::filesystem::exists(p / nom, ec))
      for (const auto& e : std::filesystem::directory_iterator(p, ec))
        if (minuscules(e.path().filename().string()) == minuscules(nom)) {
          p = e.path();
          return;
        }
    p /= nom;
  };
  for (char c : relatif) {
    if (c == '\\' || c == '/') {
      avancer(morceau);
      morceau.clear();
    } else {
      morceau += c;
    }
  }
  avancer(morceau);
  return p;
}

}  // namespace

std::vector<std::filesystem::path> cellules_du_catalogue(const std::filesystem::path& catalogue) {
  std::ifstream in(catalogue, std::ios::binary);
  const std::string t((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::filesystem::path> cellules;
  // ISO 8211: a 24-byte leader per record, then the directory, then the
  // fields. Only the CATD field's FILE subfield is needed.
  std::size_t pos = 0;
  while (pos + 24 <= t.size()) {
    const int longueur = nombre(t, pos, 5);
    const int base = nombre(t, pos + 12, 5);
    const int taille_longueur = nombre(t, pos + 20, 1);
    const int taille_position = nombre(t, pos + 21, 1);
    const int taille_etiquette = nombre(t, pos + 23, 1);
    if (longueur < 24 || base < 24 || taille_longueur <= 0 || taille_position <= 0 || taille_etiquette <= 0 ||
        pos + static_cast<std::size_t>(longueur) > t.size())
      break;
    const std::size_t entree = static_cast<std::size_t>(taille_etiquette + taille_longueur + taille_position);
    for (std::size_t d = pos + 24; d + entree <= pos + static_cast<std::size_t>(base) && t[d] != '\x1e'; d += entree) {
      if (t.compare(d, static_cast<std::size_t>(taille_etiquette), "CATD") != 0) continue;
      const int lg = nombre(t, d + taille_etiquette, static_cast<std::size_t>(taille_longueur));
      const int po = nombre(t, d + taille_etiquette + taille_longueur, static_cast<std::size_t>(taille_position));
      const std::size_t debut = pos + static_cast<std::size_t>(base) + static_cast<std::size_t>(po);
      if (lg < 12 || po < 0 || debut + static_cast<std::size_t>(lg) > pos + static_cast<std::size_t>(longueur)) continue;
      // RCNM A(2), RCID I(10), then FILE up to the unit terminator.
      const std::string champ = t.substr(debut + 12, static_cast<std::size_t>(lg) - 12);
      const std::string file = champ.substr(0, champ.find('\x1f'));
      if (est_cellule_de_base(file)) cellules.push_back(resoudre(catalogue.parent_path(), file));
    }
    pos += static_cast<std::size_t>(longueur);
  }
  return cellules;
}

std::vector<std::filesystem::path> trouver_cellules(const std::filesystem::path& dossier) {
  std::set<std::filesystem::path> trouvees;
  std::set<std::filesystem::path> couverts;  // folders a catalogue speaks for
  std::error_code ec;
  auto it = std::filesystem::recursive_directory_iterator(
      dossier, std::filesystem::directory_options::skip_permission_denied, ec);
  std::vector<std::filesystem::path> fichiers;
  for (; !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    if (it->is_regular_file(ec)) fichiers.push_back(it->path());
  for (const auto& f : fichiers)
    if (minuscules(f.filename().string()) == "catalog.031") {
      const auto listees = cellules_du_catalogue(f);
      // An unreadable catalogue speaks for nothing: its folder is searched.
      if (!listees.empty()) couverts.insert(f.parent_path());
      for (const auto& c : listees)
        if (std::filesystem::is_regular_file(c, ec)) trouvees.insert(c);
    }
  for (const auto& f : fichiers) {
    if (!est_cellule_de_base(f)) continue;
    bool sous_catalogue = false;
    for (const auto& c : couverts) {
      const auto rel = f.lexically_relative(c);
      if (!rel.empty() && *rel.begin() != "..") sous_catalogue = true;
    }
    if (!sous_catalogue) trouvees.insert(f);
  }
  return {trouvees.begin(), trouvees.end()};
}

}  // namespace corvel::chartengine
