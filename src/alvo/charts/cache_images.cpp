#include "alvo/charts/cache_images.hpp"

#include <QImageReader>
#include <QString>

namespace corvel::alvo::charts {

QImage charger_image(const std::filesystem::path& chemin, int codage) {
  const bool jpeg = codage == -2 || codage == -3;
  const QString nom = QString::fromStdString(chemin.string());
  if (!std::filesystem::is_regular_file(chemin)) {
    throw ErreurImage("Fichier image introuvable : " + chemin.string());
  }
  QImageReader lecteur(nom, jpeg ? "jpeg" : "bmp");
  lecteur.setDecideFormatFromContent(false);
  QImage image = lecteur.read();
  if (image.isNull()) {
    throw ErreurImage("Image illisible : " + chemin.string() + " (" + lecteur.errorString().toStdString() +
                      ")");
  }
  return image;
}

int CacheImages::prendre(const std::string& fichier, const std::filesystem::path& chemin, int codage) {
  int choisi = -1;
  for (int i = 0; i < kTaille; ++i) {
    const auto& s = slots_[static_cast<std::size_t>(i)];
    if ((s.fichier == fichier && !s.image.isNull()) || s.image.isNull()) {
      choisi = i;
      break;
    }
  }
  if (choisi < 0) choisi = kTaille - 1;
  auto& slot = slots_[static_cast<std::size_t>(choisi)];
  if (slot.fichier != fichier || slot.image.isNull()) {
    QImage image = charger_image(chemin, codage);
    ++decodages_;
    slot.image = std::move(image);
    slot.fichier = fichier;
  }
  return choisi;
}

void CacheImages::vider() {
  for (auto& s : slots_) s = Emplacement{};
}

}  // namespace corvel::alvo::charts
