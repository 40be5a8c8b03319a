#pragma once
// The AIS vessels around the boat: one row per vessel in "bd/ais.db" and one
// mark on the targets' layer, fed by the intake and purged every minute.
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "alvo/targets/ais_fragments.hpp"
#include "alvo/targets/ais_message.hpp"
#include "alvo/targets/calque_cibles.hpp"
#include "platform/table.hpp"
#include "shared/date_time.hpp"
#include "shared/types.hpp"

namespace corvel::alvo::targets {

inline constexpr double kAgePurgeAis = 0.0027777777777777779;  // 4 minutes, in days

struct ContexteAis {
  std::filesystem::path dossier;    // the data directory
  shared::t_position navire;        // the boat's position now
  shared::DateTime maintenant;
  CalculRelevement relevement;      // absent: bearing and distance left at 0
  CalqueCibles* calque = nullptr;   // absent: no marks
};

// How the payloads of a session fared.
struct BilanAis {
  long decodes = 0;     // messages stored (position or static data)
  long ignores = 0;     // types not used, static data of an unknown vessel
  long rejetes = 0;     // malformed sentences, broken fragments, bad characters, too short
};

class CiblesAis {
 public:
  // One AIS sentence from the intake (from its "!"), payload in field
  // `position`. Fragments are joined first. Table failures raise
  // platform::TableError; bad input is counted and skipped.
  void phrase(std::string_view phrase, int position, const ContexteAis& contexte);

  // One whole payload. Returns the decoding (message or error) and stores it.
  DecodageAis charge(std::string_view charge, const ContexteAis& contexte);

  // Deletes the vessels silent for more than `age` days and their marks;
  // returns how many went.
  int purger(const ContexteAis& contexte, double age = kAgePurgeAis);

  // Empties "ais.db" (at start-up).
  static void vider(const std::filesystem::path& dossier);

  const BilanAis& bilan() const { return bilan_; }

 private:
  void stocker_position(const MessageAis& m, const ContexteAis& c);
  bool stocker_statique(const MessageAis& m, const ContexteAis& c);

  AssembleurAis assembleur_;
  BilanAis bilan_;
};

// The "ais.db" fields a message writes, with their values: the position
// fields of a position report, the static fields of static data (the ETA in
// `annee`, left out when it is not a date).
using ChampsAis = std::vector<std::pair<std::string, platform::Value>>;
ChampsAis champs_position(const MessageAis& m);
ChampsAis champs_statiques(const MessageAis& m, int annee);

// The value of "Actual_draught", "Length" and "Width".
std::string texte_tirant(double metres);
std::string texte_dimension(int a, int b);
// Whether a position can be drawn (|latitude| <= 80, |longitude| <= 180).
bool position_affichable(double latitude, double longitude);

}  // namespace corvel::alvo::targets
