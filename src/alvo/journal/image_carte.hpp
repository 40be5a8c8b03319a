#pragma once
// "Carte" of the reports: the raster chart as the user sees it, overlays
// included, saved as the bitmap "ecran_scann.bmp".
#include <QImage>

#include <filesystem>
#include <string_view>

namespace corvel::alvo::journal {

inline constexpr std::string_view kFichierImageCarte = "ecran_scann.bmp";
inline constexpr std::string_view kFichierImageVectorielle = "ecran_chartsrv.bmp";

// The picture at the size of the chart's image control: the view's image
// from its top left corner, cut or filled with white where the two sizes
// differ.
QImage image_controle(const QImage& vue, int largeur, int hauteur);

// Writes `image` as a Windows bitmap `fichier` in `dossier` (beside
// its place, then renamed over it) and returns its path. Raises
// contrats::ErreurEcriture, the earlier file kept, when it cannot; an empty
// image raises std::invalid_argument.
std::filesystem::path ecrire_image_carte(const std::filesystem::path& dossier, const QImage& image,
                                         std::string_view fichier = kFichierImageCarte);

}  // namespace corvel::alvo::journal
