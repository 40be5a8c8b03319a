#pragma once
// The alarm thresholds as the skipper types them: "3", "3.0", "3,0" and
// "03.00" are one value, kept in the ship record as the mask's digits
// ("0300"). A text that cannot be taken arms nothing and unticks its box,
// with a message that names the alarm and says why: a box is never left
// ticked over an alarm that is not armed.
#include <optional>
#include <string>
#include <string_view>

#include "alvo/ownship/actualiser.hpp"
#include "alvo/parametres/masques.hpp"

namespace corvel::alvo::parametres {

// The alarm a threshold arms, as the messages name it ("Sondeur minimum",
// "Eloignement WP").
std::string nom_alarme(Seuil s);
// "NM", "nœuds", "m".
std::string unite(Masque m);
// The largest value a mask holds: 99.99, 99.9, 999.
double maximum(Masque m);

struct LectureSeuil {
  std::optional<std::string> stocke;  // the digits the record keeps
  std::string motif;                  // why not, in French, when refused
};

// A typed text read for a mask. Digits only, as many as the mask holds, are
// the mask's digits as the masked edit took them ("0150" is 01.50 NM);
// anything else is read as a number with a decimal comma or point. Refused:
// nothing typed, not a number, below 0, above the mask's largest value, more
// decimals than the mask keeps.
LectureSeuil lire_seuil(std::string_view saisi, Masque m);

// The value of valid stored digits as the skipper reads it: "0150" → "1.50",
// "003" → "3", "050" (speed) → "5.0"; "" when not valid.
std::string valeur_lisible(std::string_view stocke, Masque m);

struct EtatSeuil {
  ownship::Seuil seuil;  // what the ship record keeps: ticked only when armed
  std::string affiche;   // what the field shows
  std::string refus;     // the message when the field arms nothing; "" else
};

// A box and a typed text. Read: the record takes its digits, the field its
// masked form. Refused: the box is unticked and the record keeps what it had
// (nothing is lost); the message is given when the box was ticked or
// something was typed.
EtatSeuil saisir(Seuil s, bool coche, std::string_view saisi, std::string_view stocke_avant);

// A threshold as the ship record holds it. Stored digits that are not valid
// are shown as they are, never read another way ("150.0" is not 1.50 NM),
// and unticked.
EtatSeuil relire(Seuil s, const ownship::Seuil& enregistre);

// The armed alarms and their values for the alarm page, one a line:
// "Alarmes armées :\n  Sondeur minimum 3 m\n  Eloignement WP 0.05 NM", and
// "Alarme sonore coupée." when the sound is off.
std::string resume(const SeuilsFenetre& f);

}  // namespace corvel::alvo::parametres
