#include "shared/contrats/vtrack.hpp"

#include <bit>
#include <cstring>
#include <fstream>

#include "shared/contrats/cp1252.hpp"
#include "shared/contrats/fichier_atomique.hpp"

namespace corvel::contrats {

namespace {

void poser(OctetsVtrack& o, std::size_t offset, double v) {
  const auto bits = std::bit_cast<std::uint64_t>(v);
  for (int i = 0; i < 8; ++i) o[offset + i] = static_cast<std::uint8_t>(bits >> (8 * i));
}
void poser(OctetsVtrack& o, std::size_t offset, const t_position& p) {
  poser(o, offset, p.latitude);
  poser(o, offset + 8, p.longitude);
}
void poser(OctetsVtrack& o, std::size_t offset, const DistanceCap& d) {
  poser(o, offset, d.distance);
  poser(o, offset + 8, d.cap);
}

double reel(std::span<const std::uint8_t> o, std::size_t offset) {
  std::uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) bits |= static_cast<std::uint64_t>(o[offset + i]) << (8 * i);
  return std::bit_cast<double>(bits);
}
t_position position(std::span<const std::uint8_t> o, std::size_t offset) {
  return {reel(o, offset), reel(o, offset + 8)};
}
DistanceCap distance_cap(std::span<const std::uint8_t> o, std::size_t offset) {
  return {reel(o, offset), reel(o, offset + 8)};
}

}  // namespace

OctetsVtrack encoder_vtrack(const EnregistrementVtrack& e) {
  OctetsVtrack o{};
  std::string nom = utf8_to_cp1252(e.nom_wp);
  if (nom.size() > kLongueurNomVtrack) nom.resize(kLongueurNomVtrack);
  o[0] = static_cast<std::uint8_t>(nom.size());
  std::memcpy(o.data() + 1, nom.data(), nom.size());
  poser(o, 24, e.date);
  poser(o, 32, e.depart);
  poser(o, 48, e.wp);
  poser(o, 64, e.navire);
  poser(o, 80, e.depart_navire);
  poser(o, 96, e.depart_wp);
  poser(o, 112, e.navire_wp);
  poser(o, 144, e.vitesse_fond);
  poser(o, 152, e.cap_fond);
  poser(o, 160, e.xte);
  poser(o, 168, e.pied);
  poser(o, 184, e.navire_pied);
  poser(o, 200, e.variation);
  return o;
}

EnregistrementVtrack decoder_vtrack(std::span<const std::uint8_t> o) {
  if (o.size() != kTailleVtrack)
    throw ErreurVtrack("vtrack.dat : " + std::to_string(o.size()) + " octets au lieu de 208");
  if (o[0] > kLongueurNomVtrack) throw ErreurVtrack("vtrack.dat : nom de WP trop long");
  EnregistrementVtrack e;
  e.nom_wp = cp1252_to_utf8(std::string_view(reinterpret_cast<const char*>(o.data()) + 1, o[0]));
  e.date = reel(o, 24);
  e.depart = position(o, 32);
  e.wp = position(o, 48);
  e.navire = position(o, 64);
  e.depart_navire = distance_cap(o, 80);
  e.depart_wp = distance_cap(o, 96);
  e.navire_wp = distance_cap(o, 112);
  e.vitesse_fond = reel(o, 144);
  e.cap_fond = reel(o, 152);
  e.xte = reel(o, 160);
  e.pied = position(o, 168);
  e.navire_pied = distance_cap(o, 184);
  e.variation = reel(o, 200);
  return e;
}

void ecrire_vtrack(const std::filesystem::path& fichier, const EnregistrementVtrack& e) {
  const auto o = encoder_vtrack(e);
  ecrire_fichier_atomique(fichier, std::string_view(reinterpret_cast<const char*>(o.data()), o.size()));
}

std::optional<EnregistrementVtrack> lire_vtrack(const std::filesystem::path& fichier) {
  std::ifstream in(fichier, std::ios::binary);
  if (!in) return std::nullopt;
  // Readers take the first record; a longer file is still one.
  OctetsVtrack o{};
  in.read(reinterpret_cast<char*>(o.data()), static_cast<std::streamsize>(o.size()));
  const auto lus = static_cast<std::size_t>(in.gcount());
  if (lus == 0) return std::nullopt;
  return decoder_vtrack(std::span<const std::uint8_t>(o.data(), lus));
}

}  // namespace corvel::contrats
