/*
 * Turns the displayed route into legs and writes them in two forms: records in "bd/qrroutes.db"
 * and a fixed-column text file, "Route.txt". troncons_route measures each consecutive pair of
 * waypoints and keeps a running total. texte_route lays the legs out under a header, with a dash
 * rule after every line. exporter_route calls both and writes the table before the text, so a
 * table error stops the export before "Route.txt" is touched.
 */
#include "alvo/routes/export_route.hpp"

#include "alvo/charts/carte.hpp"
#include "alvo/charts/orthodromie.hpp"
#include "alvo/routes/schemas.hpp"
#include "platform/paths.hpp"
#include "platform/table.hpp"
#include "shared/colonnes_fixes.hpp"
#include "shared/contrats/cp1252.hpp"
#include "shared/contrats/fichier_atomique.hpp"
#include "shared/decimal_text.hpp"
#include "shared/rounding.hpp"

namespace corvel::alvo::routes {

namespace {

constexpr int kLargeur = 70;
constexpr std::size_t kTirets = 73;
// These are the start columns passed to ligne_colonnes for each field. The dash rule is wider than
// the 70-character line.
constexpr int kColNum = 1, kColMarque = 6, kColCap = 31, kColDistance = 45, kColCumul = 55;

// An absent value prints as an empty cell, which leaves the last record's cap and distance blank.
std::string texte(const std::optional<double>& v) { return v ? shared::format_general(*v) : std::string(); }
std::string texte(const std::optional<int>& v) { return v ? std::to_string(*v) : std::string(); }

}  // namespace

std::vector<Troncon> troncons_route(const t_course& c, const charts::t_carte& carte) {
  std::vector<Troncon> r;
  // Without this return, c.noms().back() below would be read on an empty route.
  if (c.count() == 0) return r;
  const auto& p = c.positions();
  double cumul = 0.0;
  // There is one leg per consecutive pair. Three waypoints give legs 0→1 and 1→2, plus the closing
  // record added after the loop.
  for (std::size_t i = 0; i + 1 < p.size(); ++i) {
    const charts::DistanceCap dc = charts::distance_et_cap(p[i], p[i + 1], carte);
    Troncon t;
    t.nom = c.noms()[i];
    t.cap = dc.cap;
    t.distance = shared::round_decimals(dc.distance, 2);
    // The cumulated value is the distance already covered when waypoint i is reached, so waypoint
    // 0 has none. The sum adds unrounded legs and is rounded only when stored. Two legs of 1.004
    // give 2.01 this way, whereas adding the rounded legs would give 2.00.
    if (i > 0) t.distance_cumulee = shared::round_decimals(cumul, 2);
    cumul += dc.distance;
    r.push_back(std::move(t));
  }
  // This is the closing record: no cap or distance, only the total. With a single waypoint the
  // loop is skipped, and the record carries a total of 0.
  r.push_back({c.noms().back(), std::nullopt, std::nullopt, shared::round_decimals(cumul, 2)});
  return r;
}

std::string texte_route(const std::vector<Troncon>& troncons) {
  // Every line, the rules included, ends in CR LF.
  const std::string tirets = std::string(kTirets, '-') + "\r\n";
  std::string s = shared::ligne_colonnes(kLargeur, {{kColNum, "Num"},
                                                    {kColMarque, "Marque"},
                                                    {kColCap, "Cap a suivre"},
                                                    {kColDistance, "Distance"},
                                                    {kColCumul, "Distance cumulée"}}) +
                  "\r\n" + tirets;
  // Rows are numbered from 1 in the text.
  for (std::size_t i = 0; i < troncons.size(); ++i) {
    const auto& t = troncons[i];
    const std::string num = std::to_string(i + 1), cap = texte(t.cap), distance = texte(t.distance),
                      cumul = texte(t.distance_cumulee);
    s += shared::ligne_colonnes(kLargeur, {{kColNum, num},
                                           {kColMarque, t.nom},
                                           {kColCap, cap},
                                           {kColDistance, distance},
                                           {kColCumul, cumul}}) +
         "\r\n" + tirets;
  }
  return s;
}

std::filesystem::path exporter_route(const t_course& c, const charts::t_carte& carte,
                                     const std::filesystem::path& dossier) {
  const auto troncons = troncons_route(c, carte);
  {
    auto t = platform::Table::open_or_create(platform::resolve_path(dossier, "bd/qrroutes.db"), schema_qrroutes());
    platform::TableTransaction tx(t);
    // The table is emptied each time, so it only ever holds the route being exported.
    t.empty();
    for (const auto& tr : troncons) {
      t.append();
      t.set_string("Nom", tr.nom);
      // Absent values leave the field unset instead of writing 0.
      if (tr.cap) t.set_integer("Cap_a_suivre", *tr.cap);
      if (tr.distance) t.set_float("Distance", *tr.distance);
      if (tr.distance_cumulee) t.set_float("Distance_cumulée", *tr.distance_cumulee);
      t.post();
    }
    tx.commit();
  }
  const auto fichier = platform::resolve_path(dossier, "Route.txt");
  // The text is built in UTF-8 and converted to Windows-1252 only at the moment of writing.
  contrats::ecrire_fichier_atomique(fichier, contrats::utf8_to_cp1252(texte_route(troncons)));
  return fichier;
}

}  // namespace corvel::alvo::routes
