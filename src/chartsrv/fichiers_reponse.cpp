/*
 * Writes the server's answers to disk. Text answers get CR before each line feed and are converted
 * to Windows-1252, then written through the shared atomic writer. Frames are encoded to a
 * temporary PNG that carries the frame number, then renamed over the final name. Every failure
 * returns false instead of throwing.
 */
#include "chartsrv/fichiers_reponse.hpp"

#include <QImageWriter>
#include <unistd.h>

#include "platform/bus_runtime.hpp"
#include "shared/contrats/cp1252.hpp"
#include "shared/contrats/fichier_atomique.hpp"
#include "shared/contrats/serveur_carte.hpp"

namespace corvel::chartsrv {

namespace sc = contrats::serveur_carte;

bool ecrire_fichier_reponse(const std::filesystem::path& fichier, std::string_view texte) {
  std::string crlf;
  // The extra space reserved is a guess of one CR per 16 characters.
  crlf.reserve(texte.size() + texte.size() / 16);
  for (char c : texte) {
    // Every '\n' gets a CR, so input that already holds "\r\n" becomes "\r\r\n".
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  try {
    contrats::ecrire_fichier_atomique(fichier, contrats::utf8_to_cp1252(crlf));
    return true;
  } catch (const std::exception&) {
    // A failed conversion or write is reported as false.
    return false;
  }
}

bool publier_image(const std::filesystem::path& dossier, std::string_view titre, const QImage& image,
                   std::int64_t numero) {
  const auto final = dossier / (platform::encode_title(titre) + std::string(sc::kSuffixeImage));
  // The process id in the temporary name keeps two writers from sharing one temporary file.
  const auto temporaire = dossier / (platform::encode_title(titre) + ".tmp" + std::to_string(::getpid()));
  QImage copie = image;
  // The frame number is stored in the PNG's text metadata under sc::kCleNumeroImage.
  copie.setText(QString::fromUtf8(sc::kCleNumeroImage.data(), static_cast<qsizetype>(sc::kCleNumeroImage.size())),
                QString::number(numero));
  QImageWriter w(QString::fromStdString(temporaire.string()), "png");
  // Level 1 favours speed over size.
  w.setCompression(1);  // speed over size: the file lives for one request
  if (!w.write(copie)) {
    std::error_code ec;
    std::filesystem::remove(temporaire, ec);
    return false;
  }
  std::error_code ec;
  // The rename replaces the final file in one step. If it fails, the temporary file is removed and
  // the previous frame is left in place.
  std::filesystem::rename(temporaire, final, ec);
  if (!ec) return true;
  std::error_code ignore;
  std::filesystem::remove(temporaire, ignore);
  return false;
}

}  // namespace corvel::chartsrv
