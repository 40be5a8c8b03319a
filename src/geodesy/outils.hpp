#pragma once
// Angle texts, the decimal-comma number reader and printer, and the three small
// readers that cut a definitions text into keys, lines and tokens.
//
// Texts are UTF-8 inside the engine; the definitions file is Windows-1252 and is
// converted when it is loaded. A lone 0xB0 byte (the Windows-1252 degree sign)
// is still accepted wherever "°" is.
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace corvel::geodesy {

inline constexpr double kDegVersRad = 0.017453292519943295769;
inline constexpr double kRadVersDeg = 57.295779513082320877;
inline constexpr double kGradVersRad = 0.015707963267948966192;
inline constexpr double kRadVersGrad = 63.661977236758134305;

// The text forms of an angle, numbered as callers pass them.
enum FormatAngle : int {
  kDegresDecimaux = 0,
  kDegresMinutesSecondes = 1,
  kGrades = 2,
  kDegresMinutesDecimales = 3,
};

double TexteVersAngle(std::string_view texte);
// Any format value outside FormatAngle leaves `texte` untouched.
void AngleVersTexte(int format, double radians, std::string& texte);
std::string AngleVersTexte(FormatAngle format, double radians);

// Decimal number with the decimal comma (a point is refused), as the engine's
// texts write them. Raises the number reader's conversion error.
double LireNombre(std::string_view texte);
// Whole number, optional sign.
int LireEntierTexte(std::string_view texte);
// Decimal number written with either a comma or a point (grid files).
double LireNombreSouple(std::string_view texte);

// printf-like "%.Ng" and "%.Nf" with a decimal comma, independent of the locale.
std::string ImprimerG(double valeur, int chiffres);
std::string ImprimerF(double valeur, int decimales);

std::string LireCle(std::istream& flux);
std::string LireLigne(std::istream& flux);
void Decouper(std::string_view ligne, std::vector<std::string>& liste);

// The suite's Windows-1252 converter (shared/contrats/cp1252.hpp): every byte
// decodes, and what has no Windows-1252 byte (or is not UTF-8) becomes "?".
std::string Cp1252VersUtf8(std::string_view texte);
std::string Utf8VersCp1252(std::string_view texte);

}  // namespace corvel::geodesy
