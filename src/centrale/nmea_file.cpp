#include "centrale/nmea_file.hpp"

#include <cstdio>
#include <fstream>
#include <system_error>

namespace corvel::centrale {

void ecrire_fichier_nmea(const std::filesystem::path& file, const ReceptionBuffer& tampon) {
  std::error_code ec;
  std::filesystem::remove(file, ec);
  std::filesystem::path temp = file;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) throw NmeaFileError("Ecriture impossible de " + temp.string());
    std::string block;
    block.reserve(64 * 1024);
    tampon.for_each([&](const std::string& line) {
      block += line;
      block += "\r\n";
      if (block.size() >= 60 * 1024) {
        out.write(block.data(), static_cast<std::streamsize>(block.size()));
        block.clear();
      }
    });
    out.write(block.data(), static_cast<std::streamsize>(block.size()));
    out.flush();
    if (!out) {
      out.close();
      std::filesystem::remove(temp, ec);
      throw NmeaFileError("Ecriture impossible de " + temp.string());
    }
  }
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    throw NmeaFileError("Ecriture impossible de " + file.string());
  }
}

}  // namespace corvel::centrale
