#include "alvo/navdata/marques.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "alvo/navdata/schemas.hpp"
#include "platform/paths.hpp"
#include "shared/conversion.hpp"
#include "shared/decimal_text.hpp"
#include "shared/rounding.hpp"
#include "shared/contrats/nombre.hpp"

namespace corvel::alvo::navdata {

namespace {

using platform::Table;

Marque lire_courante(const Table& t) {
  Marque m;
  m.nom = t.as_string("Nom_court");
  m.position = {t.as_float("Latitude"), t.as_float("Longitude")};
  m.calque = static_cast<int>(shared::round_half_even_int(t.as_float("Calques")));
  m.icone = t.as_string("Fichier icon");
  m.informations = t.as_string("Informations");
  m.route_suivie = t.is_null("Route_suivie") ? kPasDeRoute : static_cast<int>(t.as_integer("Route_suivie"));
  m.virtuel = t.as_float("Virtuel") == 1.0;
  return m;
}

double nombre(std::string_view texte, double borne, const char* quoi) {
  auto v = contrats::lire_nombre(texte);
  if (!v || !std::isfinite(*v) || std::fabs(*v) > borne)
    throw std::invalid_argument(std::string(quoi) + " incorrecte : " + std::string(texte));
  return *v;
}

}  // namespace

Marques::Marques(std::filesystem::path dossier_donnees) : dossier_(std::move(dossier_donnees)) {
  defauts_.icone = (dossier_ / "icon" / "rouge.bmp").string();
}

std::filesystem::path Marques::fichier() const { return platform::resolve_path(dossier_, "bd/mark.db"); }

Table Marques::ouvrir() const { return Table::open_or_create(fichier(), schema_mark()); }

bool Marques::exist_marque(std::string_view nom) const {
  auto t = ouvrir();
  return t.locate("Nom_court", std::string(nom));
}

std::optional<Marque> Marques::lire(std::string_view nom) const {
  auto t = ouvrir();
  if (!t.locate("Nom_court", std::string(nom))) return std::nullopt;
  return lire_courante(t);
}

std::optional<int> Marques::numero(std::string_view nom) const {
  auto t = ouvrir();
  if (!t.locate("Nom_court", std::string(nom))) return std::nullopt;
  return t.record_number();
}

void Marques::ecrire_marque(std::string_view nom, std::string_view icone, int route_suivie, int calque,
                            const shared::t_position& position, std::string_view texte,
                            CalquesVisibles* calques) {
  auto t = ouvrir();
  if (t.locate("Nom_court", std::string(nom)))
    t.edit();
  else
    t.append();
  poser_champs(t, {std::string(nom), position, calque, std::string(icone), std::string(texte), route_suivie});
  if (t.is_null("Virtuel")) t.set_float("Virtuel", 0);
  t.post();
  if (calque != kCalqueCibles && calques) calques->afficher(calque);
}

std::string Marques::ajouter_marque(std::string_view nom, std::string_view latitude,
                                    std::string_view longitude) {
  const double lat = nombre(latitude, 90.0, "Latitude");
  const double lon = nombre(longitude, 180.0, "Longitude");
  auto t = ouvrir();
  t.append();
  poser_champs(t, {std::string(nom), {lat, lon}, defauts_.calque, defauts_.icone, "", kPasDeRoute});
  t.set_float("Virtuel", 0);
  t.post();
  return t.as_string("Nom_court");
}

bool Marques::marque_utilisee(std::string_view route, std::string_view nom,
                              const std::vector<std::string>& route_affichee) const {
  if (std::find(route_affichee.begin(), route_affichee.end(), nom) != route_affichee.end()) return true;
  // The routes table belongs to the routes module; without it no route exists.
  const auto routes = platform::resolve_path(dossier_, "bd/routes.db");
  if (!std::filesystem::exists(routes)) return false;
  auto t = Table::open(routes);
  for (t.first(); !t.eof(); t.next())
    if (t.as_string("nom_court") == nom && t.as_string("nom") != route) return true;
  return false;
}

bool Marques::supprimer_marque(std::string_view route, std::string_view nom, bool marques_route_seulement,
                               const std::vector<std::string>& route_affichee) {
  auto m = lire(nom);
  if (!m) return false;
  if (marque_utilisee(route, nom, route_affichee)) return false;
  if (marques_route_seulement && m->calque != kCalqueRoute) return false;
  auto t = ouvrir();
  if (!t.locate("Nom_court", std::string(nom))) return false;
  t.remove();
  return true;
}

void Marques::modifier_marque(std::string_view nom, const Marque& m) {
  if (m.nom.empty()) throw std::invalid_argument("Nom de marque vide");
  if (!std::isfinite(m.position.latitude) || std::fabs(m.position.latitude) > 90.0)
    throw std::invalid_argument("Latitude incorrecte");
  if (!std::isfinite(m.position.longitude) || std::fabs(m.position.longitude) > 180.0)
    throw std::invalid_argument("Longitude incorrecte");
  auto t = ouvrir();
  if (m.nom != nom && t.locate("Nom_court", m.nom))
    throw platform::TableError("Marque existante en base de données : " + m.nom);
  if (!t.locate("Nom_court", std::string(nom))) throw platform::TableError("Marque introuvable : " + std::string(nom));
  t.edit();
  poser_champs(t, m);
  t.post();
}

int Marques::icones_absolues() {
  auto t = ouvrir();
  int n = 0;
  for (t.first(); !t.eof(); t.next()) {
    const auto icone = t.as_string("Fichier icon");
    if (icone.empty() || icone.front() != '.') continue;
    t.edit();
    t.set_string("Fichier icon", platform::resolve_path(dossier_, std::string_view(icone).substr(1)).string());
    t.post();
    ++n;
  }
  return n;
}

void Marques::marque_enregistree(std::string_view nom) {
  auto t = ouvrir();
  if (!t.locate("Nom_court", std::string(nom))) return;
  t.edit();
  t.set_float("Virtuel", 0);
  t.post();
}

int Marques::supprimer_temporaires() {
  auto t = ouvrir();
  int n = 0;
  t.first();
  while (!t.eof()) {
    if (t.as_float("Calques") == kCalqueCibles || t.as_float("Virtuel") == 1.0) {
      t.remove();  // the next record becomes current
      ++n;
    } else {
      t.next();
    }
  }
  return n;
}

std::vector<Marque> Marques::toutes() const {
  auto t = ouvrir();
  std::vector<Marque> v;
  for (t.first(); !t.eof(); t.next()) v.push_back(lire_courante(t));
  return v;
}

void poser_champs(platform::Table& t, const Marque& m) {
  const auto textes = shared::position_vers_textes(m.position.latitude, m.position.longitude);
  t.set_string("Nom_court", m.nom);
  t.set_float("Latitude", m.position.latitude);
  t.set_float("Longitude", m.position.longitude);
  t.set_float("Calques", m.calque);
  t.set_string("Slatitude", textes.latitude);
  t.set_string("Slongitude", textes.longitude);
  t.set_string("Fichier icon", m.icone);
  t.set_string("Informations", m.informations);
  t.set_integer("Route_suivie", m.route_suivie);
}

bool activation_calque(const Marques& marques, std::string_view nom, CalquesVisibles& calques) {
  auto m = marques.lire(nom);
  if (!m) return false;
  calques.afficher(m->calque);
  return true;
}

}  // namespace corvel::alvo::navdata
