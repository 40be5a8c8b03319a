/*
 * Cuts a GRIB file's bytes into fields and checks each frame before ecCodes sees it. suivant finds
 * the next "GRIB" and ouvrir_message checks its header, then dispatches on the edition. A GRIB1
 * message is checked section by section and returned whole. A GRIB2 message has its section list
 * checked for lengths and order, and champ_grib2 then returns one rebuilt single-field message for
 * each section 7. The search position, the current message's sections, the index of the next one,
 * the sections in effect and the last bitmap all carry over between calls.
 */
#include "grib/messages_grib.hpp"

#include <eccodes.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace corvel::grib {

namespace {

constexpr std::string_view kDebut = "GRIB";

std::string nombre(std::uint64_t n) { return std::to_string(n); }

// `n` bytes big-endian at `p` of `m`, or MessageAbime when they run past its end.
std::uint64_t entier(std::span<const unsigned char> m, std::size_t p, int n, const char* quoi) {
  // Written as a subtraction so that p plus n cannot overflow.
  if (p > m.size() || m.size() - p < static_cast<std::size_t>(n))
    throw MessageAbime(std::string(quoi) + " au-delà de la fin du message");
  std::uint64_t v = 0;
  for (int i = 0; i < n; ++i) v = (v << 8) | m[p + i];
  return v;
}

// The smallest length of each GRIB2 section: what its fixed part holds.
constexpr std::size_t kLongueurMinimale[8] = {0, 21, 5, 14, 9, 11, 6, 5};

// Which sections may follow section `n` (0 for the start of the message).
bool peut_suivre(int precedente, int n) {
  // GRIB2 order: 1 comes first, then 2 or 3, and 3 through 7 in sequence. After a 7, a new field
  // may restart at 2, 3 or 4. For example, 1,3,4,5,6,7,4,5,6,7 is two fields on one grid.
  switch (precedente) {
    case 0: return n == 1;
    case 1: return n == 2 || n == 3;
    case 2: return n == 3;
    case 7: return n == 2 || n == 3 || n == 4;
    default: return n == precedente + 1;
  }
}

// What sections 3, 5, 6 and 7 of one field say of its values must agree
// before ecCodes unpacks them: the count of values against the grid and its
// bitmap, and simply packed values against the bytes that hold them.
void verifier_valeurs(std::span<const unsigned char> s3, std::span<const unsigned char> s5,
                      std::span<const unsigned char> s6, std::span<const unsigned char> s7) {
  // Offsets count from the start of each section. The section walk guarantees each section its
  // minimal length, so these reads, s6[5], and the subtractions below all stay in range.
  const auto points = entier(s3, 6, 4, "section 3");
  const auto valeurs = entier(s5, 5, 4, "section 5");
  const auto modele = entier(s5, 9, 2, "section 5");
  const unsigned indicateur = s6[5];
  // With no bitmap, every grid point carries a value.
  if (indicateur == 255 && valeurs != points)
    throw MessageAbime(nombre(valeurs) + " valeurs pour une grille de " + nombre(points) + " points");
  if (indicateur == 0) {
    // The bitmap needs one bit per point: 10 points need (10+7)/8 = 2 bytes after the 6-byte
    // header. Its set bits must number exactly the values.
    if (s6.size() - 6 < (points + 7) / 8)
      throw MessageAbime("masque de " + nombre(s6.size() - 6) + " octets pour " + nombre(points) + " points");
    std::uint64_t presents = 0;
    for (std::uint64_t i = 0; i < points; ++i) presents += (s6[6 + i / 8] >> (7 - i % 8)) & 1;
    if (presents != valeurs)
      throw MessageAbime(nombre(valeurs) + " valeurs pour " + nombre(presents) + " points présents du masque");
  }
  // For simple packing, 1000 values at 12 bits need (12000+7)/8 = 1500 bytes after section 7's
  // 5-byte header.
  if (modele == 0) {
    const auto bits = entier(s5, 19, 1, "section 5");
    if (bits > 64) throw MessageAbime(nombre(bits) + " bits par valeur");
    if (s7.size() - 5 < (valeurs * bits + 7) / 8)
      throw MessageAbime("section 7 de " + nombre(s7.size()) + " octets pour " + nombre(valeurs) + " valeurs de " +
                         nombre(bits) + " bits");
  }
}

}  // namespace

std::optional<ChampBrut> DecoupageGrib::suivant() {
  // When no section of the current message is left, which includes right after a GRIB1 message,
  // the search goes on for the next "GRIB".
  if (prochaine_ >= sections_.size()) {
    message_ = {};
    sections_.clear();
    prochaine_ = 0;
    const auto debut = std::search(fichier_.begin() + static_cast<std::ptrdiff_t>(position_), fichier_.end(),
                                   kDebut.begin(), kDebut.end());
    if (debut == fichier_.end()) return std::nullopt;
    ++messages_;
    ouvrir_message(static_cast<std::size_t>(debut - fichier_.begin()));
    if (sections_.empty()) {
      // GRIB1: one field, the message itself.
      return ChampBrut{messages_, {message_.begin(), message_.end()}};
    }
  }
  return champ_grib2();
}

// m[7] is the edition byte. The 16-byte minimum covers it and the whole GRIB2 section 0.
void DecoupageGrib::ouvrir_message(std::size_t debut) {
  const auto m = fichier_.subspan(debut);
  // Past this point the next search starts after this "GRIB", whatever follows.
  position_ = debut + kDebut.size();
  if (m.size() < 16) throw MessageAbime("en-tête de message incomplet (" + nombre(m.size()) + " octets)");
  if (codes_check_message_header(m.data(), m.size(), PRODUCT_GRIB) != CODES_SUCCESS)
    throw MessageAbime("en-tête de message GRIB illisible");
  switch (m[7]) {
    case 1: ouvrir_grib1(m); break;
    case 2: ouvrir_grib2(m); break;
    default: throw MessageAbime("édition GRIB " + nombre(m[7]) + " inconnue");
  }
  // The next search starts right after the checked message.
  position_ = debut + message_.size();
}

void DecoupageGrib::ouvrir_grib1(std::span<const unsigned char> m) {
  // A 3-byte total length, followed by section 1 at byte 8. Flag 0x80 means a section 2 is present
  // and 0x40 a section 3; each length is checked against its minimum.
  std::uint64_t total = entier(m, 4, 3, "longueur totale");
  std::size_t p = 8;
  const auto pds = entier(m, p, 3, "section 1");
  if (pds < 28) throw MessageAbime("section 1 de " + nombre(pds) + " octets");
  const auto drapeaux = entier(m, p + 7, 1, "section 1");
  p += pds;
  if (drapeaux & 0x80) {
    const auto gds = entier(m, p, 3, "section 2");
    if (gds < 32) throw MessageAbime("section 2 de " + nombre(gds) + " octets");
    p += gds;
  }
  if (drapeaux & 0x40) {
    const auto bms = entier(m, p, 3, "section 3");
    if (bms < 6) throw MessageAbime("section 3 de " + nombre(bms) + " octets");
    p += bms;
  }
  const auto bds = entier(m, p, 3, "section 4");
  if (bds < 11) throw MessageAbime("section 4 de " + nombre(bds) + " octets");
  // Messages above 8 MB code their length in units of 120 bytes, less the
  // small number in place of the data section's length.
  const bool grand = (total & 0x800000) && bds < 120;
  // With the top bit set, a total of 0x800010 and a data section of 100 bytes gives 16*120 - 100 +
  // 4 = 1824 bytes.
  if (grand) total = (total & 0x7FFFFF) * 120 - bds + 4;
  if (total > m.size())
    throw MessageAbime("longueur annoncée " + nombre(total) + " octets, " + nombre(m.size()) + " présents");
  // For an ordinary message, the sections plus "7777" must add up exactly to the announced length.
  if (!grand && p + bds + 4 != total)
    throw MessageAbime("sections de " + nombre(p + bds + 4) + " octets dans un message de " + nombre(total));
  if (grand && p + 11 + 4 > total) throw MessageAbime("section 4 au-delà de la fin du message");
  if (codes_check_message_footer(m.data(), total, PRODUCT_GRIB) != CODES_SUCCESS)
    throw MessageAbime("pas de « 7777 » à la fin annoncée (" + nombre(total) + " octets)");
  message_ = m.first(total);
}

void DecoupageGrib::ouvrir_grib2(std::span<const unsigned char> m) {
  // Eight bytes of total length. It must at least hold section 0, a minimal section 1 and "7777".
  const auto total = entier(m, 8, 8, "longueur totale");
  if (total < 16 + kLongueurMinimale[1] + 4)
    throw MessageAbime("longueur annoncée " + nombre(total) + " octets");
  if (total > m.size())
    throw MessageAbime("longueur annoncée " + nombre(total) + " octets, " + nombre(m.size()) + " présents");
  if (codes_check_message_footer(m.data(), total, PRODUCT_GRIB) != CODES_SUCCESS)
    throw MessageAbime("pas de « 7777 » à la fin annoncée (" + nombre(total) + " octets)");
  const auto msg = m.first(total);
  const std::size_t fin = total - 4;
  std::vector<std::pair<int, Section>> sections;
  int precedente = 0;
  for (std::size_t p = 16; p < fin;) {
    // Reads are bounded to the bytes before "7777", so a section header cannot run into the end
    // marker.
    const auto longueur = entier(msg.first(fin), p, 4, "en-tête de section");
    const int n = static_cast<int>(entier(msg.first(fin), p + 4, 1, "en-tête de section"));
    const std::string nom = "section " + nombre(n) + " à l'octet " + nombre(p);
    if (n < 1 || n > 7 || !peut_suivre(precedente, n))
      throw MessageAbime(nom + " inattendue après la section " + nombre(precedente));
    if (longueur < kLongueurMinimale[n] || longueur > fin - p)
      throw MessageAbime(nom + " de " + nombre(longueur) + " octets, " + nombre(fin - p) + " avant « 7777 »");
    sections.push_back({n, {p, longueur}});
    precedente = n;
    p += longueur;
  }
  if (precedente != 7) throw MessageAbime("message sans section 7 finale");
  message_ = msg;
  sections_ = std::move(sections);
  // Sections in effect and the bitmap are reset for each message, so a "same as before" bitmap can
  // only refer back within the same message.
  std::fill(std::begin(courantes_), std::end(courantes_), Section{});
  bitmap_.reset();
}

ChampBrut DecoupageGrib::champ_grib2() {
  while (prochaine_ < sections_.size()) {
    const auto [n, s] = sections_[prochaine_++];
    // Sections in effect accumulate across fields: a repeated field that starts at section 4 keeps
    // the previous section 3.
    courantes_[n] = s;
    if (n == 6) {
      const unsigned indicateur = message_[s.debut + 5];
      if (indicateur == 0) bitmap_ = s;
      if (indicateur == 254) {
        if (!bitmap_) {
          // Skips the rest of this message, so a later call would look for the next "GRIB".
          prochaine_ = sections_.size();
          throw MessageAbime("masque « identique au précédent » sans masque précédent");
        }
        // The earlier bitmap is copied in, so that the rebuilt message carries a bitmap of its
        // own.
        courantes_[6] = *bitmap_;
      }
    }
    if (n != 7) continue;
    const auto partie = [this](int i) { return message_.subspan(courantes_[i].debut, courantes_[i].longueur); };
    verifier_valeurs(partie(3), partie(5), partie(6), partie(7));
    // Sections 0, 1, the message's 2 when it has one, 3 to 7 and "7777".
    std::size_t longueur = 16 + 4;
    // Sections 2 that the message lacks have length 0. With lengths 21, 0, 72, 34, 21, 6 and 1500,
    // the total is 1654 + 20 = 1674.
    for (int i = 1; i <= 7; ++i) longueur += courantes_[i].longueur;
    ChampBrut c{messages_, {}};
    c.octets.reserve(longueur);
    // Keeps the first 8 bytes of section 0 and replaces its length with the rebuilt total, written
    // big-endian over 8 bytes.
    c.octets.insert(c.octets.end(), message_.begin(), message_.begin() + 8);
    for (int i = 7; i >= 0; --i) c.octets.push_back(static_cast<unsigned char>((longueur >> (8 * i)) & 0xFF));
    for (int i = 1; i <= 7; ++i) {
      const auto part = partie(i);
      c.octets.insert(c.octets.end(), part.begin(), part.end());
    }
    c.octets.insert(c.octets.end(), {'7', '7', '7', '7'});
    return c;
  }
  throw MessageAbime("message sans section 7");  // not reached: the walk ends on a section 7
}

}  // namespace corvel::grib
