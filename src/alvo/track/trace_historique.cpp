/*
 * Reads the history track from a table by walking every record in order. It keeps only the
 * requested ship's rows, drops those before the start bound and always keeps the first remaining
 * match. After that it keeps each row lying at least the spacing from the last kept point, and
 * stops at the first later row past the end bound. Small helpers map the source choice to the
 * details window's source type, parse the spacing text, format time labels, test a date against an
 * analysis period and hit-test drawn points.
 */
#include "alvo/track/trace_historique.hpp"

#include <cstdio>
#include <cstdlib>

#include "platform/table.hpp"
#include "shared/contrats/nombre.hpp"
#include "shared/navigation.hpp"

namespace corvel::alvo::track {

using shared::DateTime;

int type_source(SourceTrace s) {
  switch (s) {
    case SourceTrace::RelevesEnCours: return 1;
    case SourceTrace::Archive: return 2;
    case SourceTrace::Journal: return 3;
    case SourceTrace::Aucun: break;
  }
  return 0;
}

std::optional<double> lire_espacement(std::string_view texte) {
  const auto v = contrats::lire_nombre(texte);
  if (!v || *v < 0.0) return std::nullopt;
  return v;
}

std::vector<PointHistorique> lire_trace_historique(const RequeteHistorique& r) {
  std::vector<PointHistorique> points;
  if (!std::filesystem::exists(r.table)) return points;
  auto t = platform::Table::open(r.table);
  for (const char* champ : {"Identification", "Date", "latitude", "longitude"})
    if (!t.has_field(champ)) return points;
  const auto& debut = r.intervalle.debut;
  const auto& fin = r.intervalle.fin;
  int numero = 0;
  for (t.first(); !t.eof(); t.next()) {
    // Counted before any filter, so it is the record's 1-based position among all rows, skipped
    // rows and other ships included.
    ++numero;
    if (t.as_string("Identification") != r.navire) continue;
    const auto date = DateTime::from_table_text(t.as_string("Date"));
    // A record without a readable date cannot be placed in a bounded interval.
    if (!date && (debut || fin)) continue;
    // Reached without a date only when neither bound is set; such a record is kept with a default
    // DateTime.
    const DateTime d = date.value_or(DateTime{});
    if (debut && d.days() < debut->days()) continue;
    const shared::t_position p{t.as_float("latitude"), t.as_float("longitude")};
    if (points.empty()) {
      points.push_back({p, d, numero});
      continue;
    }
    // Checked only after a first point exists, so the first match at or after the start is kept
    // even past the end; later rows end the loop instead of being skipped.
    if (fin && d.days() > fin->days()) break;
    // Strict comparison: with spacing 0.5 a row 0.3 NM from the last kept point is dropped, one
    // exactly 0.5 NM away is kept.
    if (shared::distance_orthodromique(points.back().position, p).distance < r.espacement) continue;
    points.push_back({p, d, numero});
  }
  return points;
}

std::string etiquette_date(DateTime d) {
  const auto c = d.to_civil();
  char texte[32];
  std::snprintf(texte, sizeof texte, "%02d/%02d %02d:%02d", c.day, c.month, c.hour, c.minute);
  return texte;
}

bool dans_periode(DateTime d, const std::optional<Periode>& p) {
  return p && d.days() >= p->first.days() && d.days() <= p->second.days();
}

std::optional<int> point_touche(const std::vector<PointDessine>& points, int x, int y) {
  for (const auto& p : points)
    if (std::abs(p.x - x) < 10 && std::abs(p.y - y) < 10) return p.numero;
  return std::nullopt;
}

}  // namespace corvel::alvo::track
