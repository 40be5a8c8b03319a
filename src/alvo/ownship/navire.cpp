#include "alvo/ownship/navire.hpp"

#include "alvo/ownship/schemas.hpp"
#include "platform/paths.hpp"
#include "platform/table.hpp"

namespace corvel::alvo::ownship {

using platform::Table;

std::string premiers_caracteres(std::string_view texte, int n) {
  std::size_t i = 0;
  for (int k = 0; k < n && i < texte.size(); ++k) {
    ++i;
    while (i < texte.size() && (static_cast<unsigned char>(texte[i]) & 0xC0) == 0x80) ++i;
  }
  return std::string(texte.substr(0, i));
}

FichiersNavire::FichiersNavire(const std::filesystem::path& dossier)
    : historique(platform::resolve_path(dossier, "bd/historique.db")),
      trace(platform::resolve_path(dossier, "bd/trace.db")),
      positions(platform::resolve_path(dossier, "bd/positions.db")) {}

bool lire_position(t_navire& navire, const FichiersNavire& fichiers) {
  auto t = Table::open_or_create(fichiers.positions, schema_positions());
  if (!t.locate("Nom", navire.nom)) return false;
  navire.nom = premiers_caracteres(t.as_string("Nom"), kLongueurNom);
  navire.position = {t.as_float("Latitude"), t.as_float("Longitude")};
  navire.fond.direction = t.as_float("Cap_fond");
  return true;
}

void sauver_position(const t_navire& navire, const FichiersNavire& fichiers) {
  auto t = Table::open_or_create(fichiers.positions, schema_positions());
  sauver_position(t, navire);
}

void sauver_position(Table& t, const t_navire& navire) {
  if (t.locate("Nom", navire.nom)) {
    t.edit();
  } else {
    t.append();
    t.set_string("Nom", navire.nom);
  }
  t.set_float("Latitude", navire.position.latitude);
  t.set_float("Longitude", navire.position.longitude);
  t.set_float("Cap_fond", navire.fond.direction);
  t.post();
}

void charger_navire(t_navire& navire, std::string_view nom, const shared::t_position& derniere_position,
                    const FichiersNavire& fichiers) {
  navire.nom = premiers_caracteres(nom, kLongueurNom);
  navire.position = derniere_position;
  if (!lire_position(navire, fichiers)) navire.fond.direction = 0.0;
  navire.fond.longueur = 0.0;
  navire.surface.longueur = 0.0;
  navire.surface.direction = navire.fond.direction;
  Table::open_or_create(fichiers.historique, schema_historique()).empty();
  Table::open_or_create(fichiers.trace, schema_trace()).empty();
}

}  // namespace corvel::alvo::ownship
