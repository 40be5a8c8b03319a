#include "centrale/nmea_file.hpp"

#include "shared/contrats/fichier_atomique.hpp"
#include "shared/contrats/nmea_txt.hpp"

#include <system_error>

namespace corvel::centrale {

void ecrire_fichier_nmea(const std::filesystem::path& file, const ReceptionBuffer& tampon) {
  std::error_code ec;
  std::filesystem::remove(file, ec);  // a failed write leaves no stale buffer behind
  contrats::TexteNmea texte;
  texte.reserver(64 * 1024);
  tampon.for_each([&](const std::string& line) { texte.ajouter(line); });
  try {
    texte.ecrire(file);
  } catch (const contrats::ErreurEcriture& e) {
    throw NmeaFileError(e.what());
  }
}

}  // namespace corvel::centrale
