#pragma once
// "bd/connexion.DB", the strip's session log: who was shown, from when to
// when. At most 200 rows are kept.
#include <filesystem>
#include <optional>
#include <string>

#include "platform/table.hpp"
#include "shared/date_time.hpp"

namespace corvel::repetiteurs {

inline constexpr int kMaxConnexions = 200;

platform::TableSchema schema_connexion();

class JournalConnexion {
 public:
  explicit JournalConnexion(std::filesystem::path table) : table_(std::move(table)) {}

  // Closes the open session row, if any, then appends one for `utilisateur`
  // (nothing for an empty name), dropping the oldest rows beyond 200.
  void ouvrir(const std::string& utilisateur, shared::DateTime debut);
  // Writes "Fin" into this session's own row (found by its name and start),
  // not into whichever row is last: another program may have appended since.
  void fermer(shared::DateTime fin);
  bool ouverte() const { return session_.has_value(); }

 private:
  struct Session {
    std::string utilisateur;
    std::string debut;
  };
  std::filesystem::path table_;
  std::optional<Session> session_;
};

}  // namespace corvel::repetiteurs
