/*
 * Describes the four log tables and reads or edits them for one boat. sources_journaux resolves
 * the paths and says which columns to show, which column can be edited, and which columns identify
 * a row. lire_journal turns a table into a grid of strings filtered on the boat field.
 * modifier_journal finds a shown row again with a filter built from the boat and the key columns'
 * shown values.
 */
#include "repetiteurs/journaux.hpp"

#include <algorithm>

#include "platform/paths.hpp"
#include "platform/table.hpp"
#include "platform/text.hpp"

namespace corvel::repetiteurs {

namespace fs = std::filesystem;

std::vector<SourceJournal> sources_journaux(const fs::path& dossier, const std::string& releves_ini) {
  fs::path releves = platform::resolve_path(dossier, "bd/Releves.db");
  if (!releves_ini.empty()) {
    std::error_code ec;
    const fs::path base = fs::weakly_canonical(dossier, ec);
    const fs::path voulu = fs::weakly_canonical(fs::path(releves_ini).is_absolute() ? fs::path(releves_ini)
                                                                                     : dossier / releves_ini, ec);
    const auto rel = voulu.lexically_relative(base);
    // Kept only when it resolves inside the data folder: "../autre.db" gives a relative path
    // starting with "..", and "bd/Releves.db" stays.
    if (!ec && !rel.empty() && *rel.begin() != ".." && !rel.is_absolute()) releves = voulu;
  }
  return {
      {TableJournal::Evenements, platform::resolve_path(dossier, "bd/log.db"), "Identification",
       {"Date", "Nature", "Action_corrective"}, "Action_corrective", {"Date", "Nature", "Type"}},
      {TableJournal::JournalBord, platform::resolve_path(dossier, "bd/journal.DB"), "Identification", {}, "", {}},
      {TableJournal::Releves, releves, "Identification", {}, "", {}},
      {TableJournal::Connexion, platform::resolve_path(dossier, "bd/connexion.DB"), "Utilisateur",
       {"Utilisateur", "Début", "Fin", "Remarques"}, "Remarques", {"Début"}},
  };
}

VueTable lire_journal(const SourceJournal& s, const std::string& navire) {
  VueTable v;
  if (!fs::exists(s.fichier)) {
    v.absente = true;
    return v;
  }
  auto t = platform::Table::open(s.fichier);
  if (s.colonnes.empty()) {
    // Empty column list: every field, in table order, except the boat field.
    for (const auto& f : t.fields())
      if (!platform::equals_no_case(f.name, s.champ_navire)) v.colonnes.push_back(f.name);
  } else {
    for (const auto& c : s.colonnes)
      if (t.has_field(c)) v.colonnes.push_back(c);
  }
  for (std::size_t i = 0; i < v.colonnes.size(); ++i)
    if (!s.modifiable.empty() && platform::equals_no_case(v.colonnes[i], s.modifiable))
      v.colonne_modifiable = static_cast<int>(i);
  // A table without the boat field is shown whole.
  if (t.has_field(s.champ_navire)) t.set_filter({{s.champ_navire, navire}});
  // The is_empty test ends the loop at once when the filter leaves no row.
  for (t.first(); !t.eof() && !t.is_empty(); t.next()) {
    std::vector<std::string> l;
    for (const auto& c : v.colonnes) l.push_back(t.as_string(c));
    v.lignes.push_back(std::move(l));
  }
  return v;
}

bool modifier_journal(const SourceJournal& s, const std::string& navire, const VueTable& vue, int ligne,
                      const std::string& texte) {
  // Refuses a read-only source, a row index outside the view, and a missing file.
  if (s.modifiable.empty() || ligne < 0 || ligne >= static_cast<int>(vue.lignes.size()) || !fs::exists(s.fichier))
    return false;
  auto t = platform::Table::open(s.fichier);
  // The row is found by what was shown of it, not by its position: the main
  // program may have trimmed older rows since.
  std::vector<std::pair<std::string, platform::Value>> filtre{{s.champ_navire, navire}};
  for (const auto& c : s.cles) {
    const auto it = std::find(vue.colonnes.begin(), vue.colonnes.end(), c);
    // A key column that was not shown is left out, which makes the filter match more rows.
    if (it == vue.colonnes.end()) continue;
    filtre.emplace_back(c, vue.lignes[ligne][it - vue.colonnes.begin()]);
  }
  t.set_filter(filtre);
  if (t.is_empty()) return false;
  // When several rows match, the last one is edited.
  t.last();
  t.edit();
  t.set_string(s.modifiable, texte);
  try {
    t.post();
  } catch (const platform::TableError&) {
    // A failed post cancels the edit and reports false; other exceptions propagate.
    t.cancel();
    return false;
  }
  return true;
}

}  // namespace corvel::repetiteurs
