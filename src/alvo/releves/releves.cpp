/*
 * Writes and reads the readings table "bd/releves.db". `instantane` turns the own ship into a
 * snapshot. `p_enregistrer` appends one row: it starts from the ship's last history record, lays
 * the snapshot over it, and chains Distance and Loch from the ship's previous reading. `lire` maps
 * the table's current row back into a Releve, and `dernier_releve` finds a ship's last row with
 * the same `aller_au_dernier` lookup. `effacer` goes through three tables under the data folder
 * and removes one ship's rows from each one that exists. The row is written inside a transaction,
 * and the GSM message file is removed only after the commit.
 */
#include "alvo/releves/releves.hpp"

#include <fstream>

#include "alvo/ownship/historique.hpp"
#include "alvo/releves/lignes_directes.hpp"
#include "alvo/releves/schema_releves.hpp"
#include "platform/paths.hpp"
#include "platform/table.hpp"
#include "platform/table_index.hpp"
#include "shared/contrats/cp1252.hpp"
#include "shared/conversion.hpp"
#include "shared/journal_auto.hpp"
#include "shared/navigation.hpp"
#include "shared/rounding.hpp"

namespace corvel::alvo::releves {

namespace fs = std::filesystem;
using platform::Table;

namespace {

// Field naming the ship: it is indexed, written on each new row, and used as the filter when
// readings and log rows are deleted.
constexpr std::string_view kIdentification = "Identification";
// Same width as the "Informations" field in schema_releves, so the message always fits the column.
constexpr int kLongueurInformations = 255;

using shared::aller_au_dernier;

// Reads whatever row the table is on. A "Date" that cannot be parsed gives a default DateTime
// instead of failing. The stored latitude, longitude and ship name are not read back.
Releve lire(const Table& t) {
  Releve r;
  r.date = shared::DateTime::from_table_text(t.as_string("Date")).value_or(shared::DateTime{});
  r.slatitude = t.as_string("Slatitude");
  r.slongitude = t.as_string("Slongitude");
  r.vitesse_fond = t.as_float("vitesse_fond");
  r.cap_fond = t.as_float("cap_fond");
  r.vitesse_surface = t.as_float("vitesse_surface");
  r.cap_surface = t.as_float("cap_surface");
  r.vent_apparent_origine = t.as_float("vent_apparent_origine");
  r.vent_apparent_vitesse = t.as_float("vent_apparent_vitesse");
  r.vent_reel_origine = t.as_float("vent_reel_origine");
  r.vent_reel_vitesse = t.as_float("vent_reel_vitesse");
  r.sondeur = t.as_float("sondeur");
  r.distance = t.as_float("Distance");
  r.loch = t.as_float("Loch");
  r.informations = t.as_string("Informations");
  return r;
}

}  // namespace

// The display texts are derived from the same position that is stored, so the texts and the
// numbers always agree; the brace list follows Instantane's member order.
Instantane instantane(const ownship::t_navire& n, shared::DateTime date) {
  const auto textes = shared::position_vers_textes(n.position.latitude, n.position.longitude);
  return {n.nom,     date,    textes.latitude,  textes.longitude, n.position,
          n.fond,    n.surface, n.vent_apparent, n.vent_reel,      n.sondeur};
}

// Only the first line is kept, and a trailing CR from a Windows line ending is dropped before
// decoding. An empty file still gives a value (an empty string), so its file is deleted after the
// reading. A file that exists but cannot be opened gives nothing and stays.
std::optional<std::string> lire_message_gsm(const fs::path& fichier) {
  std::error_code ec;
  if (!fs::is_regular_file(fichier, ec)) return std::nullopt;
  std::ifstream in(fichier, std::ios::binary);
  if (!in) return std::nullopt;
  std::string ligne;
  std::getline(in, ligne);
  if (!ligne.empty() && ligne.back() == '\r') ligne.pop_back();
  return ownship::premiers_caracteres(contrats::cp1252_to_utf8(ligne), kLongueurInformations);
}

Releve p_enregistrer(const fs::path& dossier, const fs::path& historique, const Instantane& s,
                     const fs::path& message_gsm) {
  const auto fichier = fichier_releves(dossier);
  Table t = Table::open_or_create(fichier, schema_releves());
  // The ship's previous reading is found under its filter: indexed, that
  // reads the ship's readings only, not every ship's.
  platform::ensure_index(fichier, {std::string(kIdentification)});

  // 1. The ship's previous reading, or here and a log of 0.
  shared::t_position precedente = s.position;
  // With no previous reading, `precedente` stays at the ship's own position, so the first Distance
  // is 0 and Loch starts from 0.
  double loch_precedent = 0.0;
  if (aller_au_dernier(t, s.nom)) {
    precedente = {t.as_float("latitude"), t.as_float("longitude")};
    loch_precedent = t.as_float("Loch");
  }
  // The file is read before the write but stays on disk until the row is committed.
  const auto message = lire_message_gsm(message_gsm);

  {
    // Nothing below is kept unless `commit` is reached, so an exception leaves no partial row.
    platform::TableTransaction tx(t);
    // 2. The ship's last history record, field by field.
    t.append();
    // Without a history table, the fields not set below keep whatever `append` gave them.
    if (fs::exists(historique)) {
      Table h = Table::open(historique);
      shared::reprendre_historique(t, h, s.nom);
    }
    // 3. The ship as it is now.
    t.set_string("Date", s.date.to_whole_second().to_table_text());
    t.set_string("Slatitude", s.slatitude);
    t.set_string("Slongitude", s.slongitude);
    ownship::ecrire_mesures(t, s.fond, s.surface, s.vent_apparent, s.vent_reel, s.sondeur);
    t.set_float("latitude", s.position.latitude);
    t.set_float("longitude", s.position.longitude);
    t.set_string(kIdentification, s.nom);
    // 4. Distance and log, two decimals.
    const double d = shared::distance_orthodromique(precedente, s.position).distance;
    t.set_float("Distance", shared::round_decimals(d, 2));
    // Example: previous Loch 12.34 and d = 1.256 give Distance 1.26 and Loch round(13.596) =
    // 13.60. The unrounded d is added, not the rounded Distance.
    t.set_float("Loch", shared::round_decimals(loch_precedent + d, 2));
    // 5. The GSM program's message.
    t.set_string("Informations", message.value_or(std::string{}));
    // 6.
    tx.commit();
  }
  // A failed removal is ignored through `ec`; the file then stays and is read again at the next
  // reading.
  if (message) {
    std::error_code ec;
    fs::remove(message_gsm, ec);
  }
  // Read back from the table's current row, so the caller gets the values as stored, rounded,
  // rather than the snapshot.
  return lire(t);
}

std::optional<Releve> dernier_releve(const fs::path& dossier, std::string_view nom) {
  const auto fichier = fichier_releves(dossier);
  // A missing table is not created here, unlike in p_enregistrer.
  if (!fs::exists(fichier)) return std::nullopt;
  Table t = Table::open(fichier);
  if (!aller_au_dernier(t, nom)) return std::nullopt;
  return lire(t);
}

void effacer(const fs::path& dossier, std::string_view nom) {
  // The connections table keys its rows by "Utilisateur"; the readings and the log key theirs by
  // the ship identification.
  const std::pair<const char*, std::string_view> tables[] = {
      {"bd/releves.db", kIdentification}, {"bd/log.db", kIdentification}, {"bd/connexion.db", "Utilisateur"}};
  for (const auto& [relatif, champ] : tables) {
    const auto fichier = platform::resolve_path(dossier, relatif);
    if (!fs::exists(fichier)) continue;
    supprimer_navire(fichier, champ, nom);
  }
}

}  // namespace corvel::alvo::releves
