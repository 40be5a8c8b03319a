#pragma once
// Table layouts owned by the own-ship module.
#include <string_view>
#include <vector>

#include "platform/table.hpp"

namespace corvel::alvo::ownship {

// "bd/historique.db": one row per position cycle, at most 200 kept. The
// logbook shares this layout field for field.
platform::TableSchema schema_historique();

// The instrument columns of the history, filled only through the rule table
// that maps decoded quantities to columns, and read by the repeaters.
const std::vector<std::string_view>& colonnes_instruments();

// "bd/trace.db": the recent track, one row per recorded position.
platform::TableSchema schema_trace();

// "bd/positions.db": last position and course of each ship, keyed by "Nom".
platform::TableSchema schema_positions();

}  // namespace corvel::alvo::ownship
