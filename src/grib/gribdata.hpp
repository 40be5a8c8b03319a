#pragma once
// "gribdata.db", the wind field alvo_exe draws and takes the ship's wind
// from: one record per grid point, in the data directory itself.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "grib/lecture_grib.hpp"
#include "platform/table.hpp"
#include "shared/contrats/gribdata.hpp"

namespace corvel::grib {

inline constexpr std::string_view kFichierGribdata = contrats::gribdata::kFichier;

// "Latitude", "Longitude" (degrees), "X", "Y" (east and north components of
// the direction the wind blows towards, knots) and "Vitesse" (knots).
platform::TableSchema schema_gribdata();

// Replaces `fichier` with the field's points: the table is written beside it
// and renamed over it, so a reader sees the old field or the new one whole.
// Throws platform::TableError (the old table kept) when it cannot.
void ecrire_gribdata(const std::filesystem::path& fichier, const ChampVent& champ);

// Reads the GRIB file (decoded in a child process, lire_vent_10m_isole) and
// replaces "gribdata.db" in `dossier`; returns the field written. Throws
// ErreurGrib or platform::TableError, the old table kept.
ChampVent importer_grib(const std::filesystem::path& grib, const std::filesystem::path& dossier,
                        std::optional<long> echeance = {});

// "gfs.grib2 · échéance 120 h · valide le 2011-01-15 12:00 UTC · 10512 points"
std::string resume(const ChampVent& champ);

}  // namespace corvel::grib
