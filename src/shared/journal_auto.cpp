#include "shared/journal_auto.hpp"

#include <algorithm>
#include <string>

#include "platform/table.hpp"
#include "shared/conversion.hpp"
#include "shared/navigation.hpp"
#include "shared/rounding.hpp"

namespace corvel::shared {

using platform::FieldType;
using platform::Table;

namespace {

constexpr std::string_view kIdentification = "Identification";

}  // namespace

bool aller_au_dernier(Table& table, std::string_view nom) {
  table.set_filter({{std::string(kIdentification), platform::Value(std::string(nom))}});
  const bool found = !table.is_empty();
  if (found) table.last();
  return found;
}

bool reprendre_historique(Table& cible, Table& historique, std::string_view nom) {
  if (!historique.has_field(kIdentification) || !aller_au_dernier(historique, nom)) return false;
  for (int i = 0; i < historique.field_count(); ++i) {
    const auto& champ = historique.fields()[static_cast<std::size_t>(i)].name;
    if (cible.has_field(champ)) cible.set_value(champ, historique.value(i));
  }
  return true;
}

void entree_journal_auto(std::string_view nom, const std::filesystem::path& journal_file,
                         const std::filesystem::path& historique_file, const t_entree_journal& e) {
  Table journal = Table::open(journal_file);

  t_position precedente{e.latitude, e.longitude};
  double loch_precedent = 0.0;
  if (aller_au_dernier(journal, nom)) {
    loch_precedent = journal.as_float("Loch");
    precedente.latitude = journal.as_float("Latitude");
    precedente.longitude = journal.as_float("Longitude");
  }
  // The new entry is the ship's: appended under the ship's filter.
  journal.append();
  {
    Table historique = Table::open(historique_file);
    reprendre_historique(journal, historique, nom);
  }

  journal.set_string(kIdentification, nom);
  const DateTime date = e.date.to_whole_second();
  const int date_index = journal.field_index("Date");
  if (journal.fields()[static_cast<std::size_t>(date_index)].type == FieldType::DateTime)
    journal.set_string("Date", date.to_table_text());
  else
    journal.set_string("Date", date.to_short_text());
  journal.set_float("latitude", e.latitude);
  journal.set_float("longitude", e.longitude);
  journal.set_float("Cap_fond", e.cap_fond);
  journal.set_float("Vitesse_fond", e.vitesse_fond);
  const TextesPosition textes = position_vers_textes(e.latitude, e.longitude);
  journal.set_string("Slatitude", textes.latitude);
  journal.set_string("Slongitude", textes.longitude);

  const double distance =
      round_decimals(distance_orthodromique(precedente, {e.latitude, e.longitude}).distance, 2);
  journal.set_float("Distance", distance);
  journal.set_float("Loch", loch_precedent + distance);
  journal.post();
}

}  // namespace corvel::shared
