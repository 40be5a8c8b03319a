#pragma once
// The multiplexer's configuration for the session: the nine rows of
// "portconfig.db" and the row of "multconfig.db", kept open and written
// through at each change. When a table cannot be used (corrupt file, foreign
// table) the program still runs on default rows held in memory, and erreur()
// says why, so that nothing is written over a file the user may want back.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "centrale/acceptation_paquets.hpp"
#include "centrale/schemas.hpp"
#include "platform/table.hpp"

namespace corvel::centrale {

enum class ChampPort { Port, Vitesse, Bits, Parite, Bitstop, Flowcontrol, Etat, Start };
enum class ChampMult { Port, Lignes, Reemission, Tracking, CRMB, Autopilot };

class Configuration {
 public:
  // Opens the tables below `data_dir`, creating the missing ones.
  explicit Configuration(const std::filesystem::path& data_dir);
  // In memory only, with the default rows (tests, and a failed open).
  Configuration();

  const LignePort& port(int slot) const;
  const LigneMult& mult() const { return mult_; }

  // Changes a field and writes it to its table. A failed write is kept in
  // memory and reported by erreur().
  void set_port(int slot, ChampPort champ, std::string valeur);
  void set_mult(ChampMult champ, std::string valeur);

  // Empty when both tables are in use; otherwise why not (French text).
  const std::string& erreur() const { return erreur_; }
  bool persistante() const { return ports_.has_value() && mults_.has_value(); }

 private:
  void charger(const std::filesystem::path& data_dir);

  std::array<LignePort, kSlotCount> lignes_;
  LigneMult mult_;
  std::optional<platform::Table> ports_;
  std::optional<platform::Table> mults_;
  std::string erreur_;
};

}  // namespace corvel::centrale
