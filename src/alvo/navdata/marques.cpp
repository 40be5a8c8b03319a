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

// A name cut as the table cuts it: at most 20 characters, never inside one.
std::string nom_stocke(std::string_view nom) {
  constexpr int kLongueurNomMarque = 20;
  int n = 0;
  for (std::size_t i = 0; i < nom.size(); ++i) {
    if ((static_cast<unsigned char>(nom[i]) & 0xC0) == 0x80) continue;
    if (n++ == kLongueurNomMarque) return std::string(nom.substr(0, i));
  }
  return std::string(nom);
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

const std::map<std::string, std::optional<Marque>>& Marques::attente() const {
  if (!attente_.empty() && (!file_ || file_->pending() == 0)) {
    attente_.clear();
    ++version_attente_;
  }
  return attente_;
}

void Marques::changer(platform::TableChange change, const std::string& quoi, const std::string& nom,
                      std::optional<Marque> attendu) {
  if (!file_) {
    auto t = ouvrir();
    change(t);
    return;
  }
  if (file_->write(fichier(), schema_mark(), std::move(change), quoi)) return;
  attente();  // forget what landed before this one
  attente_[nom] = std::move(attendu);
  ++version_attente_;
}

bool Marques::exist_marque(std::string_view nom) const {
  return lire(nom).has_value();
}

std::optional<Marque> Marques::lire(std::string_view nom) const {
  if (const auto it = attente().find(std::string(nom)); it != attente_.end()) return it->second;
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
  Marque m{std::string(nom), position, calque, std::string(icone), std::string(texte), route_suivie};
  changer(
      [m](Table& t) {
        if (t.locate("Nom_court", m.nom))
          t.edit();
        else
          t.append();
        poser_champs(t, m);
        if (t.is_null("Virtuel")) t.set_float("Virtuel", 0);
        t.post();
      },
      "la marque « " + m.nom + " »", m.nom, m);
  if (calque != kCalqueCibles && calques) calques->afficher(calque);
}

void Marques::ecrire(const Marque& m) {
  changer(
      [m](Table& t) {
        if (t.locate("Nom_court", m.nom))
          t.edit();
        else
          t.append();
        poser_champs(t, m);
        t.set_float("Virtuel", m.virtuel ? 1 : 0);
        t.post();
      },
      "la marque « " + m.nom + " »", m.nom, m);
}

void Marques::changer_table(platform::TableChange change, const std::string& quoi) {
  if (!file_) {
    auto t = ouvrir();
    platform::TableTransaction tx(t);
    change(t);
    tx.commit();
    return;
  }
  file_->write(fichier(), schema_mark(), std::move(change), quoi);
}

std::string Marques::ajouter_marque(std::string_view nom, std::string_view latitude,
                                    std::string_view longitude) {
  const double lat = nombre(latitude, 90.0, "Latitude");
  const double lon = nombre(longitude, 180.0, "Longitude");
  // The name as the table keeps it.
  const std::string stocke = nom_stocke(nom);
  if (exist_marque(stocke)) throw platform::TableError("Marque existante en base de données : " + stocke);
  Marque m{stocke, {lat, lon}, defauts_.calque, defauts_.icone, "", kPasDeRoute};
  changer(
      [m](Table& t) {
        t.append();
        poser_champs(t, m);
        t.set_float("Virtuel", 0);
        t.post();
      },
      "la marque « " + stocke + " »", stocke, m);
  return stocke;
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
  const std::string n(nom);
  changer(
      [n](Table& t) {
        if (t.locate("Nom_court", n)) t.remove();
      },
      "la suppression de la marque « " + n + " »", n, std::nullopt);
  return true;
}

void Marques::modifier_marque(std::string_view nom, const Marque& m) {
  if (m.nom.empty()) throw std::invalid_argument("Nom de marque vide");
  if (!std::isfinite(m.position.latitude) || std::fabs(m.position.latitude) > 90.0)
    throw std::invalid_argument("Latitude incorrecte");
  if (!std::isfinite(m.position.longitude) || std::fabs(m.position.longitude) > 180.0)
    throw std::invalid_argument("Longitude incorrecte");
  if (m.nom != nom && exist_marque(m.nom))
    throw platform::TableError("Marque existante en base de données : " + m.nom);
  const auto avant = lire(nom);
  if (!avant) throw platform::TableError("Marque introuvable : " + std::string(nom));
  const std::string ancien(nom);
  // Queued, the mark may have gone meanwhile: then there is nothing to rename.
  changer(
      [ancien, m](Table& t) {
        if (!t.locate("Nom_court", ancien)) return;
        t.edit();
        poser_champs(t, m);
        t.post();
      },
      "la modification de la marque « " + ancien + " »", m.nom, m);
  if (m.nom != ancien && file_ && !attente_.empty()) attente_[ancien] = std::nullopt;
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
  auto m = lire(nom);
  if (!m) return;
  m->virtuel = false;
  const std::string n(nom);
  changer(
      [n](Table& t) {
        if (!t.locate("Nom_court", n)) return;
        t.edit();
        t.set_float("Virtuel", 0);
        t.post();
      },
      "la marque « " + n + " »", n, m);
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
  const auto& attente = this->attente();
  for (t.first(); !t.eof(); t.next()) {
    auto m = lire_courante(t);
    if (!attente.count(m.nom)) v.push_back(std::move(m));
  }
  if (attente.empty()) return v;
  for (const auto& [nom, m] : attente)
    if (m) v.push_back(*m);
  // Key order, as the table gives it.
  std::sort(v.begin(), v.end(), [](const Marque& a, const Marque& b) { return a.nom < b.nom; });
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
