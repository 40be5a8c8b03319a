#pragma once
// Answer files: lines ending with CR LF, Windows-1252, written beside their
// place and renamed over it, so the client reads the old answer or the new
// one. On failure no file is left half-written and false is returned.
#include <QImage>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace corvel::chartsrv {

// `texte` is UTF-8 with '\n' line breaks.
bool ecrire_fichier_reponse(const std::filesystem::path& fichier, std::string_view texte);

// Publishes a frame as "<encoded title>.png" in `dossier` with its number;
// returns false when it could not be written (the previous frame stays).
bool publier_image(const std::filesystem::path& dossier, std::string_view titre, const QImage& image,
                   std::int64_t numero);

}  // namespace corvel::chartsrv
