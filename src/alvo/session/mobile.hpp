#pragma once
// The ship and settings record "bd/mobile.db": the first record holds the
// ship's short name, the alarm switches and thresholds, and the last position.
#include <filesystem>
#include <string>

#include "alvo/ownship/actualiser.hpp"
#include "platform/table.hpp"
#include "shared/types.hpp"

namespace corvel::alvo::session {

platform::TableSchema schema_mobile();

struct FicheMobile {
  std::string nom_court;
  bool alarme = false;
  ownship::Seuil mini_pwp, maxi_pwp;
  ownship::SeuilsAlarmes seuils;
  shared::t_position derniere;
};

std::filesystem::path fichier_mobile(const std::filesystem::path& dossier_donnees);

// Reads the first record; a missing table is created with one empty record.
// Throws platform::TableError for a file that is not a readable table.
FicheMobile lire_mobile(const std::filesystem::path& dossier_donnees);

// Writes the last position and the alarm fields into the first record.
void ecrire_mobile(const std::filesystem::path& dossier_donnees, const FicheMobile& f);

// Writes the ship's short name into the first record.
void ecrire_nom_mobile(const std::filesystem::path& dossier_donnees, const std::string& nom);

}  // namespace corvel::alvo::session
