#pragma once
// A GRIB file cut into its fields before ecCodes decodes any: each message's
// frame (total length, sections, "7777") checked against the bytes there,
// each field of a GRIB2 message carrying several handed on as a message of
// its own. ecCodes then never reads past a message, and no reader state
// spans two messages.
#include <cstddef>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

namespace corvel::grib {

// A message whose frame does not hold; the text says what, in French,
// without the file's name.
class MessageAbime : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ChampBrut {
  std::size_t message = 0;            // number of the message in the file, from 1
  std::vector<unsigned char> octets;  // a whole message holding this field only
};

class DecoupageGrib {
 public:
  // `fichier` must outlive this object.
  explicit DecoupageGrib(std::span<const unsigned char> fichier) : fichier_(fichier) {}

  // The next field, empty at the end of the file. Throws MessageAbime for
  // the message that holds it; bytes before and between messages are
  // skipped as ecCodes skips them.
  std::optional<ChampBrut> suivant();
  std::size_t messages() const { return messages_; }

 private:
  struct Section {
    std::size_t debut = 0, longueur = 0;
  };
  void ouvrir_message(std::size_t debut);
  void ouvrir_grib1(std::span<const unsigned char> m);
  void ouvrir_grib2(std::span<const unsigned char> m);
  ChampBrut champ_grib2();

  std::span<const unsigned char> fichier_;
  std::size_t position_ = 0;  // where the search for the next message starts
  std::size_t messages_ = 0;
  // The GRIB2 message being cut: its sections in order, the next to read.
  std::span<const unsigned char> message_;
  std::vector<std::pair<int, Section>> sections_;
  std::size_t prochaine_ = 0;
  Section courantes_[8];  // the last section of each number met
  std::optional<Section> bitmap_;  // the last bitmap given in full, for "same as before"
};

}  // namespace corvel::grib
