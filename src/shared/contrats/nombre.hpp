#pragma once
// Numbers that users and files of the suite write with a decimal comma or a
// decimal point ("0,50" in sponsor.ini, "12.5" from a table).
#include <optional>
#include <string_view>

namespace corvel::contrats {

// The whole text as a number written with either separator: optional blanks
// around, optional sign, digits with at most one separator, optional
// exponent. Anything else gives nothing.
std::optional<double> lire_nombre(std::string_view texte);

// The same with one given separator: the other one is refused.
std::optional<double> lire_nombre(std::string_view texte, char separateur);

}  // namespace corvel::contrats
