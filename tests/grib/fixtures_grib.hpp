#pragma once
// GRIB files for the tests: the shared ones, and variants made from them with
// ecCodes' tools (GRIB1 copies, renamed fields) or API (missing values).
#include <filesystem>
#include <string>
#include <vector>

namespace corvel::grib::test {

std::filesystem::path donnee(const std::string& nom);  // a file of the shared grib folder

// Runs an ecCodes tool; throws with its error output when it fails.
std::string outil(const std::string& programme, const std::vector<std::string>& arguments);

// One point of grib_get_data's listing.
struct ValeurGrille {
  double latitude = 0, longitude = 0, valeur = 0;
};
std::vector<ValeurGrille> grib_get_data(const std::filesystem::path& f, const std::string& court);

// Copies the file's `court` message with `indices` set missing (bitmap on).
void avec_valeurs_manquantes(const std::filesystem::path& source, const std::string& court,
                             const std::vector<std::size_t>& indices, const std::filesystem::path& cible);

std::string lire(const std::filesystem::path& f);
void concatener(const std::vector<std::filesystem::path>& parties, const std::filesystem::path& cible);

}  // namespace corvel::grib::test
