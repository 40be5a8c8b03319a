#include "alvo/navdata/import_marques.hpp"

#include <cmath>
#include <iterator>
#include <stdexcept>

#include "shared/contrats/cp1252.hpp"
#include "shared/contrats/nombre.hpp"

namespace corvel::alvo::navdata {

namespace {

constexpr std::size_t kLongueurNom = 20;

std::string sans_blancs(std::string_view s) {
  const auto blanc = [](char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v'; };
  while (!s.empty() && blanc(s.front())) s.remove_prefix(1);
  while (!s.empty() && blanc(s.back())) s.remove_suffix(1);
  return std::string(s);
}

bool utf8_valide(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    const std::size_t suite = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : 4;
    if (suite == 4 || i + suite >= s.size()) return false;
    for (std::size_t k = 1; k <= suite; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += suite + 1;
  }
  return true;
}

// The coordinate as a number within ±borne, or nothing.
std::optional<double> coordonnee(std::string_view texte, double borne) {
  const auto v = contrats::lire_nombre(texte);
  if (!v || !std::isfinite(*v) || std::fabs(*v) > borne) return std::nullopt;
  return v;
}

}  // namespace

std::vector<std::string> lignes_texte(std::string_view texte) {
  std::vector<std::string> lignes;
  std::string courante;
  for (std::size_t i = 0; i < texte.size(); ++i) {
    const char c = texte[i];
    if (c == '\r' || c == '\n') {
      lignes.push_back(std::move(courante));
      courante.clear();
      if (c == '\r' && i + 1 < texte.size() && texte[i + 1] == '\n') ++i;
    } else {
      courante += c;
    }
  }
  if (!courante.empty()) lignes.push_back(std::move(courante));
  return lignes;
}

std::vector<std::string> champs_ligne(std::string_view ligne) {
  std::vector<std::string> champs;
  std::size_t debut = 0;
  for (std::size_t i = 0; i <= ligne.size(); ++i) {
    if (i == ligne.size() || ligne[i] == '\t' || ligne[i] == ';') {
      champs.push_back(sans_blancs(ligne.substr(debut, i - debut)));
      debut = i + 1;
    }
  }
  return champs;
}

std::size_t longueur_caracteres(std::string_view utf8) {
  std::size_t n = 0;
  for (char c : utf8)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

ImportMarques::ImportMarques(Marques& marques, const std::filesystem::path& source,
                             const std::filesystem::path& rapport)
    : marques_(marques) {
  std::ifstream in(source, std::ios::binary);
  if (!in) throw std::runtime_error("Fichier illisible : " + source.string());
  std::string texte((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!utf8_valide(texte)) texte = contrats::cp1252_to_utf8(texte);
  lignes_ = lignes_texte(texte);
  rapport_.open(rapport, std::ios::binary | std::ios::trunc);
  if (!rapport_) throw std::runtime_error("Impossible de créer " + rapport.string());
}

void ImportMarques::signaler(const std::string& texte) {
  signalees_.push_back(texte);
  rapport_ << contrats::utf8_to_cp1252(texte) << "\r\n";
  rapport_.flush();
}

std::optional<std::string> ImportMarques::traiter(std::size_t numero, const std::string& ligne) {
  if (sans_blancs(ligne).empty()) return std::nullopt;
  const auto champs = champs_ligne(ligne);
  if (champs.size() < 3) {
    signaler("Ligne " + std::to_string(numero) + " incomplète : " + ligne);
    return std::nullopt;
  }
  const std::string& nom = champs[0];
  if (nom.empty()) {
    signaler("Ligne " + std::to_string(numero) + " sans nom de marque : " + ligne);
    return std::nullopt;
  }
  if (longueur_caracteres(nom) > kLongueurNom) {
    signaler("Marque " + nom + " nom de plus de 20 caractères");
    return std::nullopt;
  }
  if (marques_.exist_marque(nom)) {
    signaler("Marque existante en base de données: " + nom);
    return std::nullopt;
  }
  if (!coordonnee(champs[1], 90.0)) {
    signaler("Marque " + nom + " latitude incorrecte " + champs[1]);
    return std::nullopt;
  }
  if (!coordonnee(champs[2], 180.0)) {
    signaler("Marque " + nom + " longitude incorrecte " + champs[2]);
    return std::nullopt;
  }
  try {
    return marques_.ajouter_marque(nom, champs[1], champs[2]);
  } catch (const platform::TableError&) {
    // Written by another program since the check: the stored mark stays.
    signaler("Marque existante en base de données: " + nom);
  } catch (const std::invalid_argument& e) {
    signaler("Marque " + nom + " " + e.what());
  }
  return std::nullopt;
}

std::optional<std::string> ImportMarques::suivante() {
  while (!termine_ && suivante_ < lignes_.size()) {
    const std::size_t numero = ++suivante_;
    const std::string& ligne = lignes_[numero - 1];
    if (!ligne.empty() && ligne.front() == '/') break;
    if (auto nom = traiter(numero, ligne)) return nom;
  }
  termine_ = true;
  rapport_.close();
  return std::nullopt;
}

}  // namespace corvel::alvo::navdata
