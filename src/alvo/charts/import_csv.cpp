#include "alvo/charts/import_csv.hpp"

#include <fstream>
#include <sstream>

#include "alvo/charts/schemas.hpp"

namespace corvel::alvo::charts {

std::vector<std::vector<std::string>> lire_csv(std::string_view t) {
  std::vector<std::vector<std::string>> lignes;
  std::vector<std::string> ligne;
  std::string champ;
  bool guillemets = false;
  bool contenu = false;
  for (std::size_t i = 0; i < t.size(); ++i) {
    const char c = t[i];
    if (guillemets) {
      if (c == '"') {
        if (i + 1 < t.size() && t[i + 1] == '"') {
          champ += '"';
          ++i;
        } else {
          guillemets = false;
        }
      } else {
        champ += c;
      }
      continue;
    }
    if (c == '"') {
      guillemets = true;
      contenu = true;
    } else if (c == ',') {
      ligne.push_back(std::move(champ));
      champ.clear();
      contenu = true;
    } else if (c == '\n' || c == '\r') {
      if (c == '\r' && i + 1 < t.size() && t[i + 1] == '\n') ++i;
      if (contenu || !champ.empty()) {
        ligne.push_back(std::move(champ));
        lignes.push_back(std::move(ligne));
      }
      ligne.clear();
      champ.clear();
      contenu = false;
    } else {
      champ += c;
      contenu = true;
    }
  }
  if (guillemets) throw ErreurCsv("Guillemets non refermés dans le fichier CSV");
  if (contenu || !champ.empty()) {
    ligne.push_back(std::move(champ));
    lignes.push_back(std::move(ligne));
  }
  return lignes;
}

int importer_csv(const std::filesystem::path& csv, const std::filesystem::path& chemin,
                 const platform::TableSchema& schema) {
  std::ifstream f(csv, std::ios::binary);
  if (!f) throw ErreurCsv("Fichier CSV illisible : " + csv.string());
  std::ostringstream tout;
  tout << f.rdbuf();
  const auto lignes = lire_csv(tout.str());
  if (lignes.empty()) throw ErreurCsv("Fichier CSV vide : " + csv.string());
  creer_table_absente(chemin, schema);
  auto table = platform::Table::open(chemin);
  const auto& entete = lignes.front();
  for (const auto& nom : entete) {
    if (!table.has_field(nom)) throw ErreurCsv("Champ inconnu '" + nom + "' dans " + csv.string());
  }
  int n = 0;
  for (std::size_t r = 1; r < lignes.size(); ++r) {
    const auto& ligne = lignes[r];
    if (ligne.size() != entete.size()) {
      throw ErreurCsv("Ligne " + std::to_string(r + 1) + " de " + csv.string() + " : nombre de champs incorrect");
    }
    table.append();
    for (std::size_t c = 0; c < ligne.size(); ++c) {
      if (!ligne[c].empty()) table.set_value(entete[c], platform::Value(ligne[c]));
    }
    table.post();
    ++n;
  }
  return n;
}

}  // namespace corvel::alvo::charts
