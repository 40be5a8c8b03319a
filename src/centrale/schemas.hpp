#pragma once
// The two configuration tables the multiplexer owns, in the "bd" folder of
// the data directory: "portconfig.db" (nine rows, one per port slot) and
// "multconfig.db" (one row). All fields are texts.
#include <array>
#include <filesystem>
#include <string>

#include "platform/table.hpp"

namespace corvel::centrale {

inline constexpr const char* kPortconfigFile = "bd/portconfig.db";
inline constexpr const char* kMultconfigFile = "bd/multconfig.db";

platform::TableSchema portconfig_schema();
platform::TableSchema multconfig_schema();

// One row of "portconfig.db".
struct LignePort {
  std::string port;         // "COM1" ... "COM30", "COM" alone: not available
  std::string vitesse;
  std::string bits;
  std::string parite;
  std::string bitstop;
  std::string flowcontrol;
  std::string etat;         // "1" marked active, "0" not
  std::string start;        // start character of a packet; empty: from LF to CR
  bool operator==(const LignePort&) const = default;
};

// The row of "multconfig.db".
struct LigneMult {
  std::string port;        // output port
  std::string lignes;      // buffer size in lines (whole number as text)
  std::string reemission;  // "Vrai" / "Faux"
  std::string tracking;
  std::string crmb;
  std::string autopilot;
  bool operator==(const LigneMult&) const = default;
};

// Rows of a new installation (data/bd/*.csv hold the same rows).
LignePort ligne_port_defaut(int slot);
LigneMult ligne_mult_defaut();

// Creates each of the two tables that is missing below `data_dir`, with its
// schema and its default rows, and completes a port table of fewer than nine
// rows with default rows. Throws platform::TableError when a table exists but
// cannot be used.
void creer_tables_manquantes(const std::filesystem::path& data_dir);

}  // namespace corvel::centrale
