#include "centrale/vtrack.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <system_error>

namespace corvel::centrale {

namespace {

static_assert(sizeof(double) == 8 && std::numeric_limits<double>::is_iec559);

constexpr std::size_t kNameMax = 20;

double get_double(const std::array<unsigned char, kVtrackRecordSize>& r, std::size_t offset) {
  std::uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | r[offset + i];
  return std::bit_cast<double>(bits);
}

void put_double(std::array<unsigned char, kVtrackRecordSize>& r, std::size_t offset, double value) {
  auto bits = std::bit_cast<std::uint64_t>(value);
  for (int i = 0; i < 8; ++i, bits >>= 8) r[offset + i] = static_cast<unsigned char>(bits & 0xFF);
}

shared::t_position get_position(const std::array<unsigned char, kVtrackRecordSize>& r, std::size_t offset) {
  return {get_double(r, offset), get_double(r, offset + 8)};
}

shared::t_vecteur get_vecteur(const std::array<unsigned char, kVtrackRecordSize>& r, std::size_t offset) {
  return {get_double(r, offset), get_double(r, offset + 8)};
}

}  // namespace

EtatRoute decode_vtrack(const std::array<unsigned char, kVtrackRecordSize>& r) {
  const std::size_t length = r[0];
  if (length > kNameMax)
    throw VtrackError("vtrack.dat : longueur du nom du point de route invalide (" + std::to_string(length) + ")");
  EtatRoute e;
  e.nom_wp.assign(reinterpret_cast<const char*>(r.data() + 1), length);
  e.date = shared::DateTime(get_double(r, 24));
  e.depart = get_position(r, 32);
  e.wp = get_position(r, 48);
  e.navire = get_position(r, 64);
  e.depart_navire = get_vecteur(r, 80);
  e.depart_wp = get_vecteur(r, 96);
  e.navire_wp = get_vecteur(r, 112);
  e.fond = get_vecteur(r, 144);
  e.xte = get_double(r, 160);
  e.pied = get_position(r, 168);
  e.navire_pied = get_vecteur(r, 184);
  e.variation = get_double(r, 200);
  return e;
}

std::array<unsigned char, kVtrackRecordSize> encode_vtrack(const EtatRoute& e) {
  std::array<unsigned char, kVtrackRecordSize> r{};
  const std::size_t length = std::min(e.nom_wp.size(), kNameMax);
  r[0] = static_cast<unsigned char>(length);
  std::memcpy(r.data() + 1, e.nom_wp.data(), length);
  put_double(r, 24, e.date.days());
  auto pos = [&](std::size_t o, const shared::t_position& p) {
    put_double(r, o, p.latitude);
    put_double(r, o + 8, p.longitude);
  };
  auto vec = [&](std::size_t o, const shared::t_vecteur& v) {
    put_double(r, o, v.longueur);
    put_double(r, o + 8, v.direction);
  };
  pos(32, e.depart);
  pos(48, e.wp);
  pos(64, e.navire);
  vec(80, e.depart_navire);
  vec(96, e.depart_wp);
  vec(112, e.navire_wp);
  vec(144, e.fond);
  put_double(r, 160, e.xte);
  pos(168, e.pied);
  vec(184, e.navire_pied);
  put_double(r, 200, e.variation);
  return r;
}

std::optional<EtatRoute> lire_vtrack(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) throw VtrackError("vtrack.dat : lecture impossible (" + file.string() + ")");
  std::array<unsigned char, kVtrackRecordSize> record{};
  in.read(reinterpret_cast<char*>(record.data()), record.size());
  const auto got = static_cast<std::size_t>(in.gcount());
  if (got == 0) return std::nullopt;
  if (got < kVtrackRecordSize)
    throw VtrackError("vtrack.dat : enregistrement incomplet (" + std::to_string(got) + " octets sur " +
                      std::to_string(kVtrackRecordSize) + ")");
  return decode_vtrack(record);
}

}  // namespace corvel::centrale
