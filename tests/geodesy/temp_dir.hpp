#pragma once
// A scratch folder removed with the test.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace corvel::geodesy::test {

class DossierTemporaire {
 public:
  DossierTemporaire() {
    std::string modele = (std::filesystem::temp_directory_path() / "corvel-geo-XXXXXX").string();
    chemin_ = ::mkdtemp(modele.data());
  }
  ~DossierTemporaire() {
    std::error_code ec;
    std::filesystem::remove_all(chemin_, ec);
  }
  DossierTemporaire(const DossierTemporaire&) = delete;
  DossierTemporaire& operator=(const DossierTemporaire&) = delete;

  std::string Ecrire(const std::string& nom, const std::string& contenu) const {
    const std::string p = (std::filesystem::path(chemin_) / nom).string();
    std::ofstream(p, std::ios::binary) << contenu;
    return p;
  }
  const std::string& Chemin() const { return chemin_; }

 private:
  std::string chemin_;
};

}  // namespace corvel::geodesy::test
