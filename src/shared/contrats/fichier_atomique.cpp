/*
 * Writes the content to a temporary file next to the target, closes it, then renames it over the
 * target. On any failure the temporary file is removed and ErreurEcriture is thrown.
 */
#include "shared/contrats/fichier_atomique.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace corvel::contrats {

namespace {

[[noreturn]] void echec(const std::filesystem::path& p) { throw ErreurEcriture("Écriture impossible : " + p.string()); }

// A file descriptor closed on every path out.
struct Descripteur {
  int fd = -1;
  ~Descripteur() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

void ecrire_fichier_atomique(const std::filesystem::path& fichier, std::string_view contenu) {
  std::filesystem::path temp = fichier;
  // O_TRUNC below empties any temporary file left by an earlier run that had the same pid.
  temp += ".tmp" + std::to_string(::getpid());
  {
    Descripteur d{::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)};
    if (d.fd < 0) echec(fichier);
    const char* p = contenu.data();
    std::size_t reste = contenu.size();
    while (reste > 0) {
      const ssize_t n = ::write(d.fd, p, reste);
      if (n < 0 && errno == EINTR) continue;
      // A write of zero bytes counts as a failure, so the loop cannot spin forever.
      if (n <= 0) {
        std::error_code ec;
        std::filesystem::remove(temp, ec);
        echec(fichier);
      }
      p += n;
      reste -= static_cast<std::size_t>(n);
    }
  }
  // The inner block has ended here, so the descriptor is closed before the rename.
  std::error_code ec;
  std::filesystem::rename(temp, fichier, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    echec(fichier);
  }
}

}  // namespace corvel::contrats
