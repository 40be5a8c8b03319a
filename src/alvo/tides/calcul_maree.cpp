/*
 * Turns a port's constants into a day of per-minute heights and its extremes, then into display
 * texts. choisir_port and choisir_methode set the predictor and recompute the shown day, which is
 * written to the curve table. calculer keeps a second day, T's, cached by date. Nothing is
 * computed until a port is taken.
 */
#include "alvo/tides/calcul_maree.hpp"

#include <cstdio>

#include "marees/decalage.hpp"
#include "marees/tables_maree.hpp"
#include "platform/table.hpp"
#include "shared/decimal_text.hpp"
#include "shared/rounding.hpp"

namespace corvel::alvo::tides {

namespace {

// Right-aligned in two characters: 7 gives " 7", 12 gives "12".
std::string deux(int n) {
  char b[16];
  std::snprintf(b, sizeof b, "%2d", n);
  return b;
}

std::string hauteur_texte(double h) { return shared::format_fixed_width(h, 5, 2); }

}  // namespace

TextesExtreme textes(const marees::Extreme& e) {
  if (!e.present()) return {};
  // Splits the minute of the day: 754 gives hour "12" and minute "34".
  return {deux(e.minute / 60), deux(e.minute % 60), hauteur_texte(e.hauteur)};
}

CalculMaree::CalculMaree(std::filesystem::path reference, std::filesystem::path maree, int decalage_ut,
                         marees::RegleExtreme regle)
    : reference_(std::move(reference)), maree_(std::move(maree)), decalage_ut_(decalage_ut), regle_(regle) {}

// Everything is read and checked before any member changes, so a false return or a throw leaves
// the previous port in use. The full predictor is rebuilt for the new port only when that method
// is already on.
bool CalculMaree::choisir_port(const std::string& port) {
  if (!marees::port_reference(port)) return false;
  auto a = marees::lire_constantes(reference_, port);
  if (!a) return false;
  std::optional<marees::PredicteurComplet> complet;
  if (complet_) {
    const auto ondes = marees::lire_harmoniques(harmoniques_, port);
    if (ondes.empty()) return false;
    complet.emplace(ondes, (*a)[20]);
  }
  port_ = port;
  a_ = a;
  complet_ = std::move(complet);
  recalculer();
  return true;
}

bool CalculMaree::choisir_methode(bool complete, const std::filesystem::path& harmoniques) {
  if (!complete) {
    complet_.reset();
  } else {
    harmoniques_ = harmoniques;
    // The full set is read for the port already taken; with no port yet the full method cannot be
    // turned on.
    if (a_) {
      const auto ondes = marees::lire_harmoniques(harmoniques_, port_);
      if (ondes.empty()) return false;
      complet_.emplace(ondes, (*a_)[20]);
    } else {
      return false;
    }
  }
  recalculer();
  return true;
}

void CalculMaree::recalculer() {
  if (!a_) return;
  // Both days are computed afresh.
  jour_t_.reset();
  montre_ = journee(jour_montre_);
  ext_montre_ = marees::trouver_extremes(montre_, regle_);
  ecrire_maree();
}

void CalculMaree::montrer_jour(const Jour& j) {
  // Kept even before a port is taken, so recalculer uses it once one is.
  jour_montre_ = j;
  if (!a_) return;
  montre_ = journee(j);
  ext_montre_ = marees::trouver_extremes(montre_, regle_);
  ecrire_maree();
}

marees::JourMaree CalculMaree::journee(const Jour& j) const {
  if (complet_) {
    // Local minutes of the day, heights to the centimetre as the written method gives them.
    marees::JourMaree r;
    // At UT+1 the start moves back 1/24 day, since local midnight comes an hour before UT
    // midnight.
    const double debut = marees::jours_1970(j.annee, j.mois, j.jour) - decalage_ut_ / 24.0;
    for (int i = 0; i < marees::kMinutesJour; ++i)
      r.hauteurs[i] = shared::round_half_even(complet_->hauteur(debut + i / 1440.0) * 100) / 100;
    marees::calculer_tendances(r);
    return r;
  }
  marees::tsmar m;
  m.nom_port = port_;
  m.annee = j.annee;
  m.mois = j.mois;
  m.jour = j.jour;
  m.decalage_ut = decalage_ut_;
  m.a = *a_;
  return marees::calculer_journee(marees::Predicteur(m));
}

void CalculMaree::ecrire_maree() {
  auto t = platform::Table::open_or_create(maree_, marees::schema_maree());
  marees::ecrire_maree(t, montre_);
}

Affichage CalculMaree::calculer(const Instant& t) {
  Affichage a;
  if (!a_) return a;
  // Rebuilt only when T's date changes, so ticks within the same day reuse the cache; calculs_t_
  // counts each rebuild.
  if (!jour_t_ || !(*jour_t_ == t.jour)) {
    jour_t_ = t.jour;
    de_t_ = journee(t.jour);
    ext_t_ = marees::trouver_extremes(de_t_, regle_);
    ++calculs_t_;
  }
  a.heure = deux(t.minute / 60);
  a.minute = deux(t.minute % 60);
  a.hauteur = hauteur_texte(de_t_.hauteurs[t.minute]);
  a.pm1 = textes(ext_montre_.pm1);
  a.pm2 = textes(ext_montre_.pm2);
  a.bm1 = textes(ext_montre_.bm1);
  a.bm2 = textes(ext_montre_.bm2);
  a.port = port_;
  a.loupe_pm1 = textes(ext_t_.pm1);
  a.loupe_pm2 = textes(ext_t_.pm2);
  a.intervalle = marees::intervalle(ext_t_);
  // The offset needs the interval from T's day's extremes, and its text needs the offset; either
  // can stay empty.
  if (a.intervalle) a.decalage = marees::decalage_pleine_mer(t.minute, ext_t_, *a.intervalle);
  if (a.decalage) a.texte_decalage = marees::texte_decalage(*a.decalage);
  return a;
}

}  // namespace corvel::alvo::tides
