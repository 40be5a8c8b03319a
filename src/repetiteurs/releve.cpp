/*
 * Reads one history table in one opening, walking the boat's rows from the last to the first. Each
 * requested column keeps the first row that gives it a value. Charted columns collect every dated
 * numeric value on the way. Results are keyed by folded name so that Releve's lookups ignore case.
 * Any exception during the read resets every column to absent and records the message.
 */
#include "repetiteurs/releve.hpp"

#include <algorithm>
#include <exception>

#include "platform/table.hpp"
#include "platform/text.hpp"
#include "shared/contrats/nombre.hpp"

namespace corvel::repetiteurs {

namespace {

// Shared empties let valeur and courbe return references even for columns never requested.
const ValeurColonne kAbsente{};
const std::vector<PointCourbe> kVide{};

// Only null, integer and text values are handled; a double yields no text.
std::optional<std::string> texte_de(const platform::Value& v) {
  if (std::holds_alternative<std::monostate>(v)) return std::nullopt;
  if (const auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
  if (const auto* s = std::get_if<std::string>(&v)) return *s;
  return std::nullopt;
}

// Text goes through lire_nombre and yields nothing when it does not parse.
std::optional<double> nombre_de(const platform::Value& v) {
  if (const auto* d = std::get_if<double>(&v)) return *d;
  if (const auto* i = std::get_if<std::int64_t>(&v)) return static_cast<double>(*i);
  if (const auto* s = std::get_if<std::string>(&v)) return contrats::lire_nombre(*s);
  return std::nullopt;
}

// Null, an empty string or a string of spaces counts as empty; numbers never do.
bool vide(const platform::Value& v) {
  if (std::holds_alternative<std::monostate>(v)) return true;
  const auto* s = std::get_if<std::string>(&v);
  return s && s->find_first_not_of(' ') == std::string::npos;
}

}  // namespace

const ValeurColonne& Releve::valeur(std::string_view colonne) const {
  const auto it = valeurs.find(platform::fold_case(colonne));
  return it == valeurs.end() ? kAbsente : it->second;
}

const std::vector<PointCourbe>& Releve::courbe(std::string_view colonne) const {
  const auto it = courbes.find(platform::fold_case(colonne));
  return it == courbes.end() ? kVide : it->second;
}

Releve lire_releve(const DemandeReleve& d) {
  Releve r;
  // Seeded first so a column that no row fills stays Absente, and so the error path below can
  // reset every key.
  for (const auto& c : d.colonnes) r.valeurs[platform::fold_case(c)] = {};
  // A missing table returns before any opening, leaving ouvertures at 0.
  if (!std::filesystem::exists(d.table)) {
    r.table_absente = true;
    return r;
  }
  try {
    // Counted before opening, so a failed open still counts as one opening.
    ++r.ouvertures;
    auto t = platform::Table::open(d.table);
    struct Suivi {
      std::string cle;
      int index = -1;
      bool texte = false;
      bool trouve = false;
      std::vector<PointCourbe>* courbe = nullptr;
    };
    std::vector<Suivi> suivis;
    for (const auto& c : d.colonnes) {
      Suivi s{platform::fold_case(c)};
      // A column the table lacks is Invalide at once and is never tracked or charted.
      if (!t.has_field(c)) {
        r.valeurs[s.cle] = {Etat::Invalide, 0.0, {}};
        continue;
      }
      s.index = t.field_index(c);
      s.texte = t.fields()[s.index].type == platform::FieldType::Text;
      suivis.push_back(std::move(s));
    }
    // Pointers into std::map stay valid as later keys are inserted. A charted name that is not
    // also a present requested column gets no chart.
    for (const auto& c : d.courbes) {
      const auto cle = platform::fold_case(c);
      for (auto& s : suivis)
        if (s.cle == cle) s.courbe = &r.courbes[cle];
    }
    const bool date = t.has_field("Date");
    // Without an Identification field every row is read, whichever boat wrote it.
    if (t.has_field("Identification")) t.set_filter({{"Identification", d.navire}});
    for (t.last(); !t.bof() && !t.is_empty(); t.prior()) {
      std::optional<shared::DateTime> quand;
      if (date) quand = shared::DateTime::from_table_text(t.as_string("Date"));
      // Age in seconds: a row 0.0025 days old is 216 s, over the 180 s default, so Perimee. A row
      // without a date gets 1e300 and is always stale.
      const double age = quand ? (d.maintenant.days() - quand->days()) * 86400.0 : 1e300;
      for (auto& s : suivis) {
        const auto v = t.value(s.index);
        // Chart points need a date, and they keep accruing after the shown value is found.
        if (s.courbe && quand) {
          if (auto n = nombre_de(v); n && !vide(v)) s.courbe->push_back({quand->days(), *n});
        }
        if (s.trouve) continue;
        auto& sortie = r.valeurs[s.cle];
        if (s.texte) {
          // A text column's newest value stands, empty or not: no waypoint is news.
          s.trouve = true;
          sortie.texte = texte_de(v).value_or("");
          if (auto n = contrats::lire_nombre(sortie.texte)) sortie.nombre = *n;
          sortie.etat = age > d.delai_secondes ? Etat::Perimee : Etat::Fraiche;
          continue;
        }
        // An empty numeric cell falls through to older rows, so a silent sensor shows its last
        // value.
        if (vide(v)) continue;
        s.trouve = true;
        if (auto n = nombre_de(v)) {
          sortie = {age > d.delai_secondes ? Etat::Perimee : Etat::Fraiche, *n, texte_de(v).value_or("")};
        } else {
          // A non-numeric text in a numeric column stops the search as Invalide and keeps its raw
          // text.
          sortie = {Etat::Invalide, 0.0, texte_de(v).value_or("")};
        }
      }
    }
    // Points were gathered newest first; reversing gives the oldest-first order whose back() the
    // chart treats as newest.
    for (auto& [cle, points] : r.courbes) std::reverse(points.begin(), points.end());
  } catch (const std::exception& e) {
    // table_absente stays false here; only erreur tells this failure apart.
    r.erreur = e.what();
    for (auto& [cle, v] : r.valeurs) v = {};
    r.courbes.clear();
  }
  return r;
}

}  // namespace corvel::repetiteurs
