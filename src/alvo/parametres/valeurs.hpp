#pragma once
// The general values of the settings window: what "Valider" reads from the
// texts, how each is bounded, and what a change means for the running
// session (track emptied, restart needed).
#include <optional>
#include <string>
#include <string_view>

namespace corvel::alvo::parametres {

// A number as typed in a settings field: optional blanks around, optional
// sign, digits with one decimal comma or point. No exponent: "1e3" is not
// what a skipper types for a thousand. "", "abc", "1e3", "," give nothing.
std::optional<double> lire_saisie(std::string_view texte);

// A whole number as typed, within 32 bits: "3", "3.0", "3,0" and "03.00" are
// all 3; "", "abc", "1e3", "1.5" give nothing.
std::optional<int> lire_entier(std::string_view texte);

struct ValeursGenerales {
  int marge_droit = 1;       // pixels
  int marge_bas = 24;        // pixels
  int freq_journal = 15;     // minutes between automatic logbook entries
  int controle_gps = 60;     // GPS cycle timeout, seconds
  int limit_poursuite = 100; // follow-mode margin, pixels
  int longueur_trace = 500;  // track points
  int cercle_approche = 20;  // NM
  std::string ut_loc = "1";  // offset of local time from UT, as typed

  bool operator==(const ValeursGenerales&) const = default;
};

// The texts of the general page, one per field.
struct TextesGeneraux {
  std::string marge_droit, marge_bas, freq_journal, controle_gps, limit_poursuite, longueur_trace,
      cercle_approche, ut_loc;
};

// The screen the margins must fit in.
struct Ecran {
  int largeur = 1024;
  int hauteur = 768;
};

// Largest values. Each field shows a fixed number of digits (3, 4 for the
// track, 2 for the approach circle); minutes and seconds also stay far below
// what a 32-bit millisecond timer holds.
inline constexpr int kMaxTroisChiffres = 999;
inline constexpr int kMaxTrace = 1500;
inline constexpr int kMaxCercle = 20;
inline constexpr int kMaxDecalageUt = 14;

// Every value within its bounds: margins 0 … screen (and 999), logbook and
// GPS intervals 1 … 999, follow margin 0 … half the smaller screen side,
// track 1 … 1500, approach circle 0 … 20.
ValeursGenerales borner(ValeursGenerales v, Ecran e);

struct ChampRefuse {
  std::string champ;  // the label of the field, e.g. "Tempo journal:"
  std::string texte;  // what was typed
};

struct Validation {
  std::optional<ValeursGenerales> valeurs;  // set when every field was read
  std::optional<ChampRefuse> refus;         // the first field that is not a whole number
};

// "Valider": every text read as a whole number, then bounded. One unreadable
// field refuses the whole form: nothing is half applied. The local-time
// offset is a whole number of hours from -12 to +14, kept as typed when
// typed as digits ("+2"), else written so ("2,0" → "2", "+2.0" → "+2").
Validation valider(const TextesGeneraux& t, Ecran e);

// The text a field shows for a value.
std::string texte(int valeur);
TextesGeneraux textes(const ValeursGenerales& v);

// What a change of values asks of the session.
struct Consequences {
  bool vider_trace = false;  // the track length changed
  bool redemarrage = false;  // margins and local time are taken at start only
};
Consequences consequences(const ValeursGenerales& avant, const ValeursGenerales& apres);

// The refusal message of a field.
std::string message_refus(const ChampRefuse& r);

// The magnetic variation as the window shows it: "003.5 W" (east positive
// in, one decimal, three integer digits, E or W; zero reads "000.0 W").
std::string texte_declinaison(double variation);

}  // namespace corvel::alvo::parametres
