#pragma once
// A field's value in its default text form, as the logbook window and the
// reports show it: numbers with a decimal comma, date-times as
// "dd/mm/yyyy hh:mm:ss", an empty field as an empty text.
#include <optional>
#include <string>
#include <string_view>

#include "platform/table.hpp"

namespace corvel::alvo::journal {

// A missing field reads as empty, as an empty one does: readings tables of
// older versions may lack a column.
std::string texte_champ(const platform::Table& t, std::string_view champ);

// The field as a number; nothing when it is empty, missing or not a number.
std::optional<double> nombre_champ(const platform::Table& t, std::string_view champ);

}  // namespace corvel::alvo::journal
