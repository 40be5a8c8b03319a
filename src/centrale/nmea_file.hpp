#pragma once
// "nmea.txt": the reception buffer written out for the main program, one
// sentence per line, lines ended by CR LF.
#include <filesystem>
#include <stdexcept>

#include "centrale/reception_buffer.hpp"

namespace corvel::centrale {

class NmeaFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Replaces the file as a whole: the lines go to a temporary file beside it
// which is then renamed over it, so a reader never sees half a file. Throws
// NmeaFileError when it cannot be written (the old file is then gone, as the
// main program expects a missing file rather than a stale one).
void ecrire_fichier_nmea(const std::filesystem::path& file, const ReceptionBuffer& tampon);

}  // namespace corvel::centrale
