#pragma once
// Degrees-and-minutes records, their text forms and the parsing of operator
// input (Unit_conversion).
#include <string>
#include <string_view>

#include "shared/decimal_text.hpp"
#include "shared/types.hpp"

namespace corvel::shared {

// The degree sign as the programs show it (UTF-8 of U+00B0). Files whose
// format is Windows-1252 convert it at their boundary (cp1252.hpp).
inline constexpr std::string_view kDegre = "\u00B0";

t_deg_min decimal_vers_deg_min(double decimal);
double deg_min_vers_decimal(const t_deg_min& r);

struct TexteDegMin {
  std::string degres;      // width 3, no decimals: " 47"
  std::string minutes;     // at least 2 wide, 4 decimals, point: "30.0000"
  std::string hemisphere;  // "N", "S", "E" or "W"
  std::string affichage;   // " 47°30.0000' N"
};
// kind: kLatitude or kLongitude. Minutes are rounded to 4 decimals and never
// carried into the degrees (0.9999999 gives "  0°60.0000' N").
TexteDegMin deg_min_vers_texte(const t_deg_min& r, int kind);

struct TextesPosition {
  std::string latitude;
  std::string longitude;
};
TextesPosition position_vers_textes(double latitude, double longitude);

// Operator input of a latitude (kind 0) or longitude (kind 1). Returns false
// when a part is invalid: degrees unparsable or above 80 (latitude) / 180
// (longitude), minutes unparsable or 60 and above, a hemisphere letter that
// is not N/S (latitude) or E/W (longitude), either case. Parts that fail keep
// their previous value in `r`. There is no lower bound. Any other kind
// parses nothing and returns true. Numbers use `separator`.
bool saisie_vers_deg_min(std::string_view degres, std::string_view minutes,
                         std::string_view hemisphere, int kind, t_deg_min& r,
                         char separator = kVirgule);

// Result of texte_vers_reel: the value (0 when the text is not a number) and,
// when the user must be told, the message and caption for the window to show
// with an error icon.
struct ResultatReel {
  double valeur = 0.0;
  bool valide = false;
  std::string message;  // "<label> invalide", or empty when nothing is to be shown
  std::string legende;  // "Conversion" with a message, else empty
  bool a_signaler() const { return !message.empty(); }
};

inline constexpr std::string_view kLegendeConversion = "Conversion";

// Parses a number written with either decimal separator ("12,5" and "12.5"
// give 12.5). A text that stops at a character other than a separator gives 0
// and the message "<label> invalide"; one whose second reading still fails at
// a separator ("1,2,3") gives 0 without a message.
ResultatReel texte_vers_reel(std::string_view texte, std::string_view label);

}  // namespace corvel::shared
