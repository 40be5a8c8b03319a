#pragma once
// The detail texts of one vessel of "ais.db", as the AIS window shows them.
#include <string>

#include "platform/table.hpp"
#include "shared/types.hpp"

namespace corvel::alvo::targets::ui {

inline constexpr const char* kNonDisponible = "not available";

struct DetailsAis {
  std::string type;        // message type text
  std::string cle;         // "MMSI ..." (the window's caption)
  std::string statut;
  std::string vitesse;     // "12,3 knots" or "not available"
  std::string precision;
  std::string route;       // "123,4 °" or "not available"
  std::string cap;
  std::string latitude;    // display text or "not available"
  std::string longitude;
  shared::t_position centre;  // what "Centrer" centres on (0,0 without a position)
};

// From the current record of an "ais.db" table.
DetailsAis details_ais(const platform::Table& t);

// A number with a decimal comma, as the program's texts show numbers.
std::string nombre_virgule(double v);

}  // namespace corvel::alvo::targets::ui
