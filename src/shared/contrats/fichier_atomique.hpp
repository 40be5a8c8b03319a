#pragma once
// Files that another program reads while this one rewrites them ("vtrack.dat",
// "nmea.txt", ini files) are written beside their place and renamed over it:
// a reader sees the old content or the new one, never half of either.
#include <filesystem>
#include <stdexcept>
#include <string_view>

namespace corvel::contrats {

class ErreurEcriture : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Replaces `fichier` with `contenu`. The temporary file carries the process
// id, so two writers never share one. Throws ErreurEcriture ("Écriture
// impossible : <path>") and leaves the old file in place when it cannot.
void ecrire_fichier_atomique(const std::filesystem::path& fichier, std::string_view contenu);

}  // namespace corvel::contrats
