#pragma once
// The boats of the strip and the settings of each boat's monitoring box and
// of the shore station ("bd/boîtier.DB", "bd/serveur.db"), and the
// "ovantir.ini" written for the outside monitoring program when a boat is
// chosen. It holds the box password: written whole, readable by the user only.
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/table.hpp"

namespace corvel::repetiteurs {

inline constexpr std::string_view kNavireParDefaut = "Sans nom";
inline constexpr std::string_view kTitreOvantir = "Boîtier OVANTIR";
// Received by the monitoring program.
inline constexpr std::uint32_t kOvantirReglages = 1226;   // "ovantir.ini" changed
inline constexpr std::uint32_t kOvantirConnexion = 1228;  // call the box
inline constexpr std::string_view kCommandeOvantir = "ovantir.exe  5207716";

platform::TableSchema schema_boitier();
platform::TableSchema schema_serveur();

// A boat name becomes a file name and an ini value: refused when empty, over
// 20 characters, with "/", "\", "=", a line break, "[" first or a leading ".".
bool nom_navire_valide(std::string_view nom);

// The local-time offset as a signed two-digit text: 2 "+02", 11 "+11",
// 0 "+00", -3 "-03", -11 "-11".
std::string dlocal(double heures);

struct ReglagesBoitier {
  std::string mot_de_passe, code_nat, code_reg, numero_sms, numero_data, centre_serveur;
  double heure_locale = 0;
};
struct ReglagesServeur {
  std::string port_com, modem, code_nat, code_reg, numero_sms, numero_data, centre_serveur;
};

ReglagesBoitier lire_boitier(const platform::Table& t);
// The station's one row; empty settings when the table is missing or empty.
ReglagesServeur lire_serveur(const std::filesystem::path& serveur);

std::string contenu_ovantir_ini(const std::string& navire, const ReglagesBoitier& b, const ReglagesServeur& s);
// Replaces the file atomically with mode 0600. Throws std::runtime_error.
void ecrire_ovantir_ini(const std::filesystem::path& fichier, const std::string& contenu);

// Deletes the boat's mark ("mark.db", "Nom_court") and its last position
// ("positions.db", "Nom") when those tables exist.
void effacer_traces_navire(const std::filesystem::path& dossier, const std::string& navire);

}  // namespace corvel::repetiteurs
