#pragma once
// The chart tables this module owns: the catalogue (cartes.db, and
// navionics.db for the magnifier's detail charts, same layout) and the
// satellite calibration table (cartesat.db).
#include <filesystem>
#include <string_view>

#include "platform/table.hpp"

namespace corvel::alvo::charts {

inline constexpr std::string_view kFichierCartes = "\\bd\\cartes.db";
inline constexpr std::string_view kFichierNavionics = "\\bd\\navionics.db";
inline constexpr std::string_view kFichierCartesat = "\\bd\\cartesat.db";

// Field names of the catalogue.
namespace champ {
inline constexpr std::string_view kCarte = "Carte";
inline constexpr std::string_view kDateMaj = "Date de mise à jour";
inline constexpr std::string_view kHautLat = "Haut lat";
inline constexpr std::string_view kHautLong = "Haut long";
inline constexpr std::string_view kBasLat = "Bas lat";
inline constexpr std::string_view kBasLong = "Bas long";
inline constexpr std::string_view kWgsLat = "WGS84 lat";
inline constexpr std::string_view kWgsLong = "WGS84 long";
inline constexpr std::string_view kLargeur = "Largeur en pixels";
inline constexpr std::string_view kHauteur = "Hauteur en pixels";
inline constexpr std::string_view kVisible = "Visible";
inline constexpr std::string_view kInformations = "Informations";
inline constexpr std::string_view kNomFichier = "Nom du fichier";
inline constexpr std::string_view kCodage = "Codage";
// cartesat.db
inline constexpr std::string_view kFuseau = "Fuseau";
inline constexpr std::string_view kXDepart = "X_depart";
inline constexpr std::string_view kYDepart = "Y_depart";
inline constexpr std::string_view kIncrementX = "increment_x";
inline constexpr std::string_view kIncrementY = "increment_y";
}  // namespace champ

// Records in insertion order (the chart-choice rules depend on it).
const platform::TableSchema& schema_cartes();
// Keyed by "Carte".
const platform::TableSchema& schema_cartesat();

// Creates the table file with its schema when it is missing (folders
// included); an existing file is left as it is.
void creer_table_absente(const std::filesystem::path& fichier, const platform::TableSchema& schema);

}  // namespace corvel::alvo::charts
