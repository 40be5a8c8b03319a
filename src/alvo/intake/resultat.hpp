#pragma once
// The decoding result: one instance lives for the session and is reused by
// every read cycle. Slots keep their values across cycles; only the flags are
// cleared at the start of each cycle.
#include <array>
#include <string>

namespace corvel::alvo::intake {

inline constexpr int kPremierCode = 1;
inline constexpr int kDernierCodeSlot = 44;
inline constexpr int kCodeRadar = 45;
inline constexpr int kCodeAis = 46;

struct t_result_analyse {
  // Index 1 to 44 by quantity code; index 0 is unused.
  std::array<double, kDernierCodeSlot + 1> valeurs{};
  std::array<bool, kDernierCodeSlot + 1> recus{};

  // Cells fed by several codes.
  double latitude = 0.0;
  double longitude = 0.0;
  double vitesse = 0.0;                  // speed over ground, knots
  double route = 0.0;                    // course over ground, degrees true
  double cap = -1.0;                     // heading; -1 until one is received
  double vent_apparent_vitesse = 0.0;
  double vent_apparent_direction = 0.0;  // from north

  std::string heure_date = "      -      ";  // hhmmss-ddmmyy
  std::array<bool, 10> indicateurs{};
  std::string declinaison;  // field text, " ", "E" or "W"

  // Sentences refused in the last cycle (checksum mismatch, line that is not
  // a sentence) and since the start of the session.
  int rejets_cycle = 0;
  long rejets_total = 0;

  bool recu(int code) const { return code >= kPremierCode && code <= kDernierCodeSlot && recus[code]; }
  void effacer_drapeaux() { recus.fill(false); }
};

}  // namespace corvel::alvo::intake
