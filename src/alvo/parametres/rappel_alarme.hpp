#pragma once
// "Rappel des alarmes (s)": the seconds between repeated alerts of an alarm
// condition that persists after the skipper closed the alarm window; 0 =
// never. Set on the settings' alarm page, read by the alarms.
#include <optional>
#include <string>
#include <string_view>

#include "platform/registry.hpp"

namespace corvel::alvo::parametres {

inline constexpr std::string_view kCleRappelAlarme = platform::kKeyCorvel;         // "Software\\Corvel"
inline constexpr std::string_view kSectionRappelAlarme = platform::kSectionAlvo;  // "ALVO"
inline constexpr std::string_view kNomRappelAlarme = "rappel_alarme";
inline constexpr int kRappelAlarmeDefautS = 120;
inline constexpr int kRappelAlarmeJamais = 0;
// An hour: an alarm still standing is told again at least that often.
inline constexpr int kRappelAlarmeMaxS = 3600;

// The stored value; the default when it is absent, not a whole number, or
// outside 0 … kRappelAlarmeMaxS. Never throws (a registry that cannot be
// read gives the default): alarms must go on being repeated.
int rappel_alarme_s(const platform::Registry& r) noexcept;
// Throws what the registry throws; `secondes` outside 0 … max is refused
// (std::invalid_argument).
void ecrire_rappel_alarme(platform::Registry& r, int secondes);

struct LectureRappel {
  std::optional<int> secondes;
  std::string motif;  // why not, in French, when refused
};
// Whole seconds as typed ("120", "120,0"), 0 … kRappelAlarmeMaxS.
LectureRappel lire_rappel(std::string_view saisi);
// "Rappel des alarmes refusé : … ; la valeur enregistrée (120 s) est conservée."
std::string message_rappel_refuse(const LectureRappel& l, int conserve);

}  // namespace corvel::alvo::parametres
