#include "enregistrement.hpp"

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace corvel::support {

namespace {

// ddmm.mmmm and its hemisphere letter as decimal degrees.
double degres(const std::string& champ, const std::string& hemisphere, int chiffres_degres) {
  const double d = std::stod(champ.substr(0, static_cast<std::size_t>(chiffres_degres)));
  const double m = std::stod(champ.substr(static_cast<std::size_t>(chiffres_degres)));
  const double v = d + m / 60.0;
  return hemisphere == "S" || hemisphere == "W" ? -v : v;
}

std::vector<std::string> champs(const std::string& phrase) {
  std::vector<std::string> c;
  std::stringstream in(phrase.substr(0, phrase.find('*')));
  std::string f;
  while (std::getline(in, f, ',')) c.push_back(f);
  return c;
}

}  // namespace

Enregistrement::Enregistrement(const std::filesystem::path& fichier, const std::string& debut) {
  std::ifstream in(fichier, std::ios::binary);
  if (!in) throw std::runtime_error("enregistrement illisible : " + fichier.string());
  std::string l;
  while (std::getline(in, l)) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    if (l.empty() || (!debut.empty() && l.rfind(debut, 0) != 0)) continue;
    lignes_.push_back(l);
  }
}

std::string Enregistrement::suivantes(std::size_t n) {
  std::string texte;
  for (std::size_t k = 0; k < n && !lignes_.empty(); ++k) {
    if (suivante_ >= lignes_.size()) suivante_ = 0;
    texte += lignes_[suivante_++] + "\r\n";
  }
  return texte;
}

std::vector<Fix> fixes(const Enregistrement& e) {
  std::vector<Fix> f;
  for (std::size_t i = 0; i < e.taille(); ++i) {
    const std::string& l = e.ligne(i);
    if (l.size() < 6) continue;
    const auto c = champs(l);
    const std::string genre = l.substr(3, 3);
    try {
      if (genre == "RMC" && c.size() > 6 && c[2] == "A")
        f.push_back({i, {degres(c[3], c[4], 2), degres(c[5], c[6], 3)}});
      else if (genre == "GLL" && c.size() > 6 && c[6] == "A")
        f.push_back({i, {degres(c[1], c[2], 2), degres(c[3], c[4], 3)}});
    } catch (const std::exception&) {
      // A field cut short: not a fix.
    }
  }
  return f;
}

std::optional<std::size_t> chercher_fix(const std::vector<Fix>& f, const shared::t_position& p, std::size_t depuis,
                                        double tolerance) {
  for (std::size_t i = depuis; i < f.size(); ++i)
    if (std::fabs(f[i].position.latitude - p.latitude) <= tolerance &&
        std::fabs(f[i].position.longitude - p.longitude) <= tolerance)
      return i;
  return std::nullopt;
}

}  // namespace corvel::support
