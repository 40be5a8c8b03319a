/*
 * Defines the session log's columns and tracks one open session at a time. ouvrir appends a row
 * with the user and the start text. fermer later finds that row again by those two values and
 * fills in "Fin". The start is kept as the exact table text that was written, so fermer's filter
 * compares equal strings.
 */
#include "repetiteurs/connexion.hpp"

namespace corvel::repetiteurs {

using platform::FieldType;

platform::TableSchema schema_connexion() {
  return {{{"Utilisateur", FieldType::Text, 20},
           {"Début", FieldType::DateTime, 0},
           {"Fin", FieldType::DateTime, 0},
           {"Remarques", FieldType::Memo, 0}},
          {}};
}

void JournalConnexion::ouvrir(const std::string& utilisateur, shared::DateTime debut) {
  // A session still open is closed at the new session's start time.
  if (session_) fermer(debut);
  if (utilisateur.empty()) return;
  auto t = platform::Table::open_or_create(table_, schema_connexion());
  platform::TableTransaction tx(t);
  t.first();
  // Deletes first rows until fewer than 200 remain: with 200 rows one is removed, and after the
  // append there are 200 again.
  while (t.record_count() >= kMaxConnexions && !t.is_empty()) {
    t.first();
    t.remove();
  }
  const auto texte = debut.to_table_text();
  t.append();
  t.set_string("Utilisateur", utilisateur);
  t.set_string("Début", texte);
  t.post();
  tx.commit();
  session_ = Session{utilisateur, texte};
}

void JournalConnexion::fermer(shared::DateTime fin) {
  if (!session_) return;
  const auto s = *session_;
  // Forgotten before the table is touched, so a missing file or row still leaves no session open.
  session_.reset();
  if (!std::filesystem::exists(table_)) return;
  auto t = platform::Table::open(table_);
  t.set_filter({{"Utilisateur", s.utilisateur}, {"Début", s.debut}});
  if (t.is_empty()) return;  // removed meanwhile (boat deleted): nothing to close
  // When several rows share the same name and start, the last of them is closed.
  t.last();
  t.edit();
  t.set_string("Fin", fin.to_table_text());
  t.post();
}

}  // namespace corvel::repetiteurs
