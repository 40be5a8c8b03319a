/*
 * Turns a table field's current value into display text or into a number, by reading the value
 * variant. A missing field and an empty field both give no value.
 */
#include "alvo/journal/texte_champ.hpp"

#include <variant>

#include "shared/date_time.hpp"
#include "shared/decimal_text.hpp"

namespace corvel::alvo::journal {

std::string texte_champ(const platform::Table& t, std::string_view champ) {
  if (!t.has_field(champ)) return {};
  const auto v = t.value(champ);
  if (std::holds_alternative<std::monostate>(v)) return {};
  if (const auto* d = std::get_if<double>(&v)) return shared::format_general(*d);
  if (const auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
  const auto& s = std::get<std::string>(v);
  // Only text values get this far. The field's declared type decides whether the text is a stored
  // date-time to reformat. A date text that fails to parse falls through and is shown as stored.
  const auto& f = t.fields()[static_cast<std::size_t>(t.field_index(champ))];
  if (f.type == platform::FieldType::DateTime)
    if (const auto date = shared::DateTime::from_table_text(s)) return date->to_short_text();
  return s;
}

std::optional<double> nombre_champ(const platform::Table& t, std::string_view champ) {
  if (!t.has_field(champ)) return std::nullopt;
  const auto v = t.value(champ);
  // Text values give nothing here, even when they hold digits. Integers are widened to double.
  if (const auto* d = std::get_if<double>(&v)) return *d;
  if (const auto* i = std::get_if<std::int64_t>(&v)) return static_cast<double>(*i);
  return std::nullopt;
}

}  // namespace corvel::alvo::journal
