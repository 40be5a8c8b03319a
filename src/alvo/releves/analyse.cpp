/*
 * Reads and writes the analysis settings in the registry, loads one ship's readings in table order
 * and walks a time window over them, building the chart series from the readings inside it.
 * FenetreAnalyse holds only a reference to the readings vector, which must outlive it, and a start
 * index; its searches run forward and rely on the readings being in date order. preparer_copie
 * builds the filtered working copy for the polar comparison, and ecrire_parametres writes the
 * window's readings out as text.
 */
#include "alvo/releves/analyse.hpp"

#include <algorithm>
#include <cmath>

#include "alvo/dessin/copie_sqlite.hpp"
#include "alvo/releves/lignes_directes.hpp"
#include "platform/table.hpp"
#include "shared/contrats/cp1252.hpp"
#include "shared/contrats/fichier_atomique.hpp"
#include "shared/contrats/nombre.hpp"
#include "shared/decimal_text.hpp"
#include "shared/rounding.hpp"

namespace corvel::alvo::releves {

namespace fs = std::filesystem;
using shared::DateTime;

namespace {

constexpr std::string_view kSection = platform::kSectionAlvo;

// A stored number scaled (tenths: 10) and kept in its bounds; the default
// for a missing or unreadable text.
int lire_borne(const platform::Registry& r, std::string_view nom, double echelle, int mini, int maxi, int defaut) {
  const auto texte = r.read_string(platform::kKeyCorvel, kSection, nom, "");
  const auto v = contrats::lire_nombre(texte);
  // Unreadable or non-finite text gives the default as is, without clamping.
  if (!v || !std::isfinite(*v)) return defaut;
  // Scaled and rounded half to even, then clamped before the cast to int: a stored 2.5 at scale 10
  // gives 25, a stored 25 for the vane gives 250, kept to 200.
  return static_cast<int>(std::clamp<std::int64_t>(shared::round_half_even_int(*v * echelle), mini, maxi));
}

// The inverse of the scale of lire_borne: 15 tenths is written as 1.5.
std::string dixiemes(int v) { return shared::format_general(v / 10.0); }

}  // namespace

ReglagesAnalyse ReglagesAnalyse::lire(const platform::Registry& r) {
  ReglagesAnalyse a;
  a.girouette = lire_borne(r, "Angirouette", 10, -200, 200, 0);
  a.anemometre = lire_borne(r, "Ananemometre", 10, -300, 300, 0);
  a.loch = lire_borne(r, "Anloch", 10, -300, 300, 0);
  a.allure = lire_borne(r, "Anallure", 1, 0, 120, 60);
  a.intervalle = lire_borne(r, "Aninterval", 1, 1, 8760, 1);
  const auto source = r.read_string(platform::kKeyCorvel, kSection, "Ansource", "Vitesse_fond");
  const auto& vars = variables_analyse();
  // The stored name is matched ignoring case and kept in the list's spelling; an unknown name
  // falls back to "Vitesse_fond".
  auto it = std::find_if(vars.begin(), vars.end(), [&](const std::string& v) {
    return v.size() == source.size() &&
           std::equal(v.begin(), v.end(), source.begin(), [](char x, char y) { return std::tolower(x) == std::tolower(y); });
  });
  a.source = it != vars.end() ? *it : "Vitesse_fond";
  return a;
}

void ReglagesAnalyse::ecrire(platform::Registry& r) const {
  r.write_string(platform::kKeyCorvel, kSection, "Angirouette", dixiemes(girouette));
  r.write_string(platform::kKeyCorvel, kSection, "Ananemometre", dixiemes(anemometre));
  r.write_string(platform::kKeyCorvel, kSection, "Anloch", dixiemes(loch));
  r.write_string(platform::kKeyCorvel, kSection, "Anallure", std::to_string(allure));
  r.write_string(platform::kKeyCorvel, kSection, "Aninterval", std::to_string(intervalle));
  r.write_string(platform::kKeyCorvel, kSection, "Ansource", source);
}

const std::vector<std::string>& variables_analyse() {
  static const std::vector<std::string> v = {
      "Vitesse_fond",          "Cap_fond",          "Vitesse_surface",          "Cap_surface",
      "Vent_apparent_origine", "Vent_apparent_vitesse", "Vent_reel_origine", "Vent_reel_vitesse",
      "Sondeur",               "Loch",              "Distance"};
  return v;
}

double ReleveAnalyse::valeur(std::string_view variable) const {
  // Must stay in the order of variables_analyse(): the same index pairs a name with its field.
  const double* champs[] = {&vitesse_fond,      &cap_fond,          &vitesse_surface,       &cap_surface,
                            &vent_apparent_origine, &vent_apparent_vitesse, &vent_reel_origine, &vent_reel_vitesse,
                            &sondeur,           &loch,              &distance};
  const auto& vars = variables_analyse();
  for (std::size_t i = 0; i < vars.size(); ++i)
    if (vars[i] == variable) return *champs[i];
  return 0;
}

std::vector<ReleveAnalyse> charger_releves(const fs::path& table, std::string_view navire) {
  std::vector<ReleveAnalyse> r;
  auto t = platform::Table::open(table);
  // The two fields the filter and the dates need; without them nothing is read.
  if (!t.has_field("Identification") || !t.has_field("Date"))
    throw platform::TableError(table.string() + " : pas une table de relevés");
  t.set_filter({{"Identification", platform::Value(std::string(navire))}});
  // A missing numeric field reads 0, a missing text field empty.
  auto nombre = [&t](const char* champ) { return t.has_field(champ) ? t.as_float(champ) : 0.0; };
  auto texte = [&t](const char* champ) { return t.has_field(champ) ? t.as_string(champ) : std::string(); };
  for (t.first(); !t.eof(); t.next()) {
    const auto date = DateTime::from_table_text(t.as_string("Date"));
    if (!date) continue;
    ReleveAnalyse a;
    a.date = *date;
    a.slatitude = texte("Slatitude");
    a.slongitude = texte("Slongitude");
    a.vitesse_fond = nombre("vitesse_fond");
    a.cap_fond = nombre("cap_fond");
    a.vitesse_surface = nombre("vitesse_surface");
    a.cap_surface = nombre("cap_surface");
    a.vent_apparent_origine = nombre("vent_apparent_origine");
    a.vent_apparent_vitesse = nombre("vent_apparent_vitesse");
    a.vent_reel_origine = nombre("vent_reel_origine");
    a.vent_reel_vitesse = nombre("vent_reel_vitesse");
    a.sondeur = nombre("sondeur");
    a.loch = nombre("Loch");
    a.distance = nombre("Distance");
    r.push_back(std::move(a));
  }
  return r;
}

int maximum_intervalle(const std::vector<ReleveAnalyse>& r) {
  if (r.empty()) return 4;
  // 1.5 days between first and last reading gives round(37) × 4 = 148 quarters.
  const double jours = r.back().date.days() - r.front().date.days();
  return 4 * static_cast<int>(shared::round_half_even_int(jours * 24 + 1));
}

namespace {
// Dates read back from their table text may differ in the last bits: half a
// millisecond counts as equal.
constexpr double kEgal = 0.5 / 86400000.0;
}  // namespace

std::size_t FenetreAnalyse::premier_depuis(double jour) const {
  for (std::size_t i = 0; i < r_.size(); ++i)
    if (r_[i].date.days() >= jour - kEgal) return i;
  // No reading that late: the last one, never past the end.
  return r_.empty() ? 0 : r_.size() - 1;
}

void FenetreAnalyse::aller_debut() { debut_ = 0; }

void FenetreAnalyse::aller_fin() {
  if (r_.empty()) {
    debut_ = 0;
    return;
  }
  // One quarter is 1/96 of a day, so 4 quarters start the window one hour before the last reading.
  debut_ = premier_depuis(r_.back().date.days() - duree());
}

void FenetreAnalyse::suivant() {
  if (r_.empty()) return;
  // The next window starts at the first reading at or after this one's end; none that late leaves
  // the window where it is. A reading exactly at the end belongs to both windows.
  const double fin = r_[debut_].date.days() + duree();
  for (std::size_t i = debut_ + 1; i < r_.size(); ++i) {
    if (r_[i].date.days() >= fin - kEgal) {
      debut_ = i;
      return;
    }
  }
}

void FenetreAnalyse::precedent() {
  if (r_.empty() || debut_ == 0) return;
  // A window earlier; when a gap leaves no reading in that hour (readings at 10:00 and 12:00,
  // window of 1 h, start at 12:00) the search lands back on the start, so step back one reading
  // instead.
  const std::size_t p = premier_depuis(r_[debut_].date.days() - duree());
  debut_ = p < debut_ ? p : debut_ - 1;
}

std::optional<std::pair<DateTime, DateTime>> FenetreAnalyse::periode() const {
  if (r_.empty()) return std::nullopt;
  // The window starts at its first reading's date, not on a fixed grid of quarters.
  const double d = r_[debut_].date.days();
  return std::pair{DateTime(d), DateTime(d + duree())};
}

std::vector<std::size_t> FenetreAnalyse::dedans() const {
  std::vector<std::size_t> v;
  const auto p = periode();
  if (!p) return v;
  for (std::size_t i = debut_; i < r_.size(); ++i) {
    const double d = r_[i].date.days();
    // Readings are in date order, so the first past the end stops the scan.
    if (d > p->second.days() + kEgal) break;
    if (d >= p->first.days() - kEgal) v.push_back(i);
  }
  return v;
}

SerieAnalyse serie(const std::vector<ReleveAnalyse>& r, const std::vector<std::size_t>& dedans,
                   std::string_view variable) {
  SerieAnalyse s;
  double somme = 0;
  int n = 0;
  for (const auto i : dedans) {
    const double v = r[i].valeur(variable);
    somme += v;
    ++n;
    // Recomputed at each reading so the averages series shows the average so far: values 4, 6, 8
    // give 4, 5, 6.
    s.moyenne = shared::round_decimals(somme / n, 2);
    s.valeurs.emplace_back(r[i].date, v);
    s.moyennes.emplace_back(r[i].date, s.moyenne);
  }
  return s;
}

int angle_vent_reel(double vent_reel_origine, double cap_surface) {
  // Wind from 30° on heading 350° gives -320, shifted to 40; half to even lets 359.5 round to 360.
  double a = std::fmod(vent_reel_origine - cap_surface, 360.0);
  if (a < 0) a += 360.0;
  return static_cast<int>(shared::round_half_even_int(a));
}

std::vector<bool> filtre_allure(const std::vector<std::pair<int, double>>& angles_dates, int allure) {
  const std::size_t n = angles_dates.size();
  std::vector<bool> garde(n, true);
  // Angles are bearings: 359 and 0 are 1° apart.
  auto ecart = [](int a, int b) {
    // 359 and 0: 359 % 360 = 359, min(359, 1) = 1.
    const int d = std::abs(a - b) % 360;
    return std::min(d, 360 - d);
  };
  if (n == 0) return garde;
  int reference = angles_dates[0].first;
  // Seconds into days, the unit of the dates.
  const double seuil = allure / 86400.0;
  std::size_t i = 1;
  while (i + 1 < n) {
    const auto [angle, date] = angles_dates[i];
    // The reference moves only on a change of more than 1°, so a drift of 1° per reading goes
    // unnoticed until it is 2° off the reference.
    if (ecart(angle, reference) <= 1) {
      ++i;
      continue;
    }
    // A change of angle: the boat settles until the new angle has held for
    // `allure` seconds.
    reference = angle;
    garde[i] = false;
    ++i;
    // Counted from the date of the change: with allure 60, readings within 1° of the new angle up
    // to 60 s later go; one more than 1° off ends this loop and is taken as the next change.
    while (i + 1 < n && ecart(angles_dates[i].first, reference) <= 1 && angles_dates[i].second <= date + seuil) {
      garde[i] = false;
      ++i;
    }
  }
  return garde;
}

int preparer_copie(const fs::path& source, const fs::path& copie, std::string_view navire,
                   const ReglagesAnalyse& reglages) {
  dessin::copier_base(source, copie);
  supprimer_navire(copie, "Identification", navire, true);
  // Settings into real units: the vane in degrees (15 tenths → 1.5°), speed factors from tenths of
  // a percent (25 → 1.025).
  corriger_vents(copie, reglages.girouette / 10.0, 1 + reglages.anemometre / 1000.0, 1 + reglages.loch / 1000.0);
  std::vector<std::int64_t> lignes;
  std::vector<std::pair<int, double>> angles;
  // Read back after the corrections so the filter sees corrected angles; an unreadable number
  // counts as 0 and an unreadable date as day 0.
  lire_lignes(copie, {"vent_reel_origine", "cap_surface", "Date"},
              [&](std::int64_t ligne, const std::vector<std::string>& v) {
                const auto date = DateTime::from_table_text(v[2]);
                lignes.push_back(ligne);
                angles.emplace_back(angle_vent_reel(contrats::lire_nombre(v[0]).value_or(0),
                                                    contrats::lire_nombre(v[1]).value_or(0)),
                                    date ? date->days() : 0.0);
              });
  const auto garde = filtre_allure(angles, reglages.allure);
  std::vector<std::int64_t> a_supprimer;
  for (std::size_t i = 0; i < garde.size(); ++i)
    if (!garde[i]) a_supprimer.push_back(lignes[i]);
  supprimer_lignes(copie, a_supprimer);
  // Rows left in the copy: read minus deleted.
  return static_cast<int>(lignes.size() - a_supprimer.size());
}

void ecrire_parametres(const fs::path& fichier, std::string_view navire, const std::vector<ReleveAnalyse>& r,
                       const std::vector<std::size_t>& dedans) {
  // Thirteen titles, matching the ship, date, two position texts and nine numbers of each row.
  std::string t =
      "Identification\tDate\tSlatitude\tSlongitude\tVitesse_fond\tCap_fond\tVitesse_surface\tCap_surface\t"
      "Vent_apparent_origine\tVent_apparent_vitesse\tSondeur\tloch\tDistance\r\n";
  auto champ = [&t](std::string_view v) {
    t += v;
    t += '\t';
  };
  auto nombre = [&champ](double v) { champ(shared::format_fixed(v, 1)); };
  for (const auto i : dedans) {
    const auto& a = r[i];
    champ(navire);
    champ(a.date.to_short_text());
    champ(a.slatitude);
    champ(a.slongitude);
    for (double v : {a.vitesse_fond, a.cap_fond, a.vitesse_surface, a.cap_surface, a.vent_apparent_origine,
                     a.vent_apparent_vitesse, a.sondeur, a.loch, a.distance})
      nombre(v);
    t += "\r\n";
  }
  std::error_code ec;
  // The error_code overload keeps a failure to create the folder from throwing here.
  fs::create_directories(fichier.parent_path(), ec);
  contrats::ecrire_fichier_atomique(fichier, contrats::utf8_to_cp1252(t));
}

}  // namespace corvel::alvo::releves
