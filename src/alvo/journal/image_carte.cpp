/*
 * Prepares the chart picture for saving. image_controle fits a view image to a given size on a
 * white ground. ecrire_image_carte encodes an image as BMP in memory and then writes it atomically
 * into the data directory.
 */
#include "alvo/journal/image_carte.hpp"

#include <QBuffer>
#include <QByteArray>
#include <QPainter>

#include <stdexcept>
#include <string>

#include "platform/paths.hpp"
#include "shared/contrats/fichier_atomique.hpp"

namespace corvel::alvo::journal {

QImage image_controle(const QImage& vue, int largeur, int hauteur) {
  // A zero or negative size gives a null image, which ecrire_image_carte then rejects.
  if (largeur <= 0 || hauteur <= 0) return {};
  QImage r(largeur, hauteur, QImage::Format_RGB32);
  r.fill(Qt::white);
  QPainter p(&r);
  // Drawn at the top left without scaling: an 800×600 view in a 1000×600 control leaves a
  // 200-pixel white strip on the right, and a larger view is cut.
  p.drawImage(0, 0, vue);
  return r;
}

std::filesystem::path ecrire_image_carte(const std::filesystem::path& dossier, const QImage& image,
                                         std::string_view nom) {
  if (image.isNull()) throw std::invalid_argument("aucune carte affichée");
  QByteArray octets;
  // Encoding into memory first means a failed save leaves no partial file on disk.
  QBuffer tampon(&octets);
  tampon.open(QIODevice::WriteOnly);
  if (!image.save(&tampon, "BMP")) throw contrats::ErreurEcriture("Écriture impossible : " + std::string(nom));
  const auto fichier = platform::resolve_path(dossier, nom);
  contrats::ecrire_fichier_atomique(fichier, std::string_view(octets.constData(), static_cast<std::size_t>(octets.size())));
  return fichier;
}

}  // namespace corvel::alvo::journal
