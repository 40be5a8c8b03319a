#pragma once
// The five decoded chart pictures kept between chart changes, so that going
// back to a recent chart does not decode its file again.
#include <QImage>
#include <array>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace corvel::alvo::charts {

// A picture file that is missing, unreadable or not of its declared kind.
class ErreurImage : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Decodes a chart picture: a bitmap for "Codage" 0, -1 and the regional
// packs (> 0, already converted to a bitmap), a JPEG for -2 and -3.
QImage charger_image(const std::filesystem::path& chemin, int codage);

class CacheImages {
 public:
  static constexpr int kTaille = 5;

  // The slot holding `fichier`: the first slot with that name and a picture,
  // else the first empty slot, else the last slot, which gets the picture
  // decoded from `chemin`. A failed decode throws ErreurImage and leaves
  // every slot as it was.
  int prendre(const std::string& fichier, const std::filesystem::path& chemin, int codage);

  const QImage& image(int slot) const { return slots_.at(slot).image; }
  const std::string& fichier(int slot) const { return slots_.at(slot).fichier; }
  void vider();
  // Number of pictures decoded since creation.
  int decodages() const { return decodages_; }

 private:
  struct Emplacement {
    QImage image;
    std::string fichier;
  };
  std::array<Emplacement, kTaille> slots_;
  int decodages_ = 0;
};

}  // namespace corvel::alvo::charts
