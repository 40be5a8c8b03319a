#pragma once
// A temporary data directory holding the demo charts: catalogue tables
// imported from data/bd, the picture folder and the definitions text.
#include <filesystem>
#include <random>
#include <string>

#include "platform/csv_import.hpp"
#include "alvo/charts/schemas.hpp"

namespace corvel::alvo::charts::test {

class Installation {
 public:
  Installation() {
    std::random_device rd;
    dossier_ = std::filesystem::temp_directory_path() / ("corvel_charts_" + std::to_string(rd()));
    std::filesystem::create_directories(dossier_ / "bd");
  }
  ~Installation() {
    std::error_code ec;
    std::filesystem::remove_all(dossier_, ec);
  }
  Installation(const Installation&) = delete;
  Installation& operator=(const Installation&) = delete;

  // The demo catalogue, pictures and definitions.
  void demo() {
    const std::filesystem::path data(CORVEL_DATA_DIR);
    platform::import_csv(data / "bd" / "cartes.csv", dossier_ / "bd" / "cartes.db", schema_cartes());
    platform::import_csv(data / "bd" / "cartesat.csv", dossier_ / "bd" / "cartesat.db", schema_cartesat());
    std::filesystem::create_directory_symlink(data / "cartes", dossier_ / "cartes");
    std::filesystem::copy_file(data / "donnees.txt", dossier_ / "donnees.txt");
  }

  const std::filesystem::path& dossier() const { return dossier_; }

 private:
  std::filesystem::path dossier_;
};

}  // namespace corvel::alvo::charts::test
