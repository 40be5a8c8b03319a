#pragma once
// The interval of the history track and its texts in the dialog
// "Intervalle des traces": an unbounded start reads "Début", an unbounded end
// "Fin", a bound reads as a date and time.
#include <optional>
#include <string>
#include <string_view>

#include "shared/date_time.hpp"

namespace corvel::alvo::track {

inline constexpr std::string_view kTexteDebut = "Début";
inline constexpr std::string_view kTexteFin = "Fin";

struct Intervalle {
  std::optional<shared::DateTime> debut;  // none: from the first record
  std::optional<shared::DateTime> fin;    // none: to the last record
  bool operator==(const Intervalle&) const = default;
};

// The interval at start-up: from one day before `maintenant`, unbounded end.
Intervalle intervalle_initial(shared::DateTime maintenant);

std::string texte_borne(const std::optional<shared::DateTime>& borne, bool debut);

// A bound read back from its text: "Début" or "Fin" is unbounded, any other
// text must be a date ("dd/mm/yyyy", with "hh:mm" or "hh:mm:ss"). Nothing
// when the text is neither.
struct BorneLue {
  std::optional<shared::DateTime> borne;
};
std::optional<BorneLue> lire_borne(std::string_view texte);

// The date of the calendar at a whole hour (0 to 23).
shared::DateTime jour_heure(int annee, int mois, int jour, int heure);

// One month back or forward, the day kept when the month has it (else its
// last day), the time of day kept. Not before January 2000: a step back from
// there stays put.
shared::DateTime mois_precedent(shared::DateTime d);
shared::DateTime mois_suivant(shared::DateTime d);

}  // namespace corvel::alvo::track
