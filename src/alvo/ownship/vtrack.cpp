#include "alvo/ownship/vtrack.hpp"

#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "shared/cp1252.hpp"
#include "shared/navigation.hpp"
#include "shared/rounding.hpp"

namespace corvel::alvo::ownship {

namespace {

constexpr std::size_t kLongueurNomMaxi = 20;

void poser(OctetsVtrack& o, std::size_t offset, double v) {
  auto bits = std::bit_cast<std::uint64_t>(v);
  for (int i = 0; i < 8; ++i) o[offset + i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

double prendre(std::span<const std::uint8_t> o, std::size_t offset) {
  std::uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) bits |= static_cast<std::uint64_t>(o[offset + i]) << (8 * i);
  return std::bit_cast<double>(bits);
}

void poser(OctetsVtrack& o, std::size_t offset, const shared::t_position& p) {
  poser(o, offset, p.latitude);
  poser(o, offset + 8, p.longitude);
}
void poser(OctetsVtrack& o, std::size_t offset, const DistanceCap& d) {
  poser(o, offset, d.distance);
  poser(o, offset + 8, d.cap);
}
shared::t_position position(std::span<const std::uint8_t> o, std::size_t offset) {
  return {prendre(o, offset), prendre(o, offset + 8)};
}
DistanceCap distance_cap(std::span<const std::uint8_t> o, std::size_t offset) {
  return {prendre(o, offset), prendre(o, offset + 8)};
}

// Angle brought into [0, 360).
double normaliser(double a) {
  double r = std::fmod(a, 360.0);
  return r < 0 ? r + 360.0 : r;
}

}  // namespace

OctetsVtrack encoder_vtrack(const EnregistrementVtrack& e) {
  OctetsVtrack o{};
  std::string nom = shared::utf8_to_cp1252(e.nom_wp);
  if (nom.size() > kLongueurNomMaxi) nom.resize(kLongueurNomMaxi);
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
  return o;
}

EnregistrementVtrack decoder_vtrack(std::span<const std::uint8_t> o) {
  if (o.size() != kTailleVtrack)
    throw std::invalid_argument("vtrack.dat : " + std::to_string(o.size()) + " octets au lieu de 208");
  if (o[0] > kLongueurNomMaxi) throw std::invalid_argument("vtrack.dat : nom de WP trop long");
  EnregistrementVtrack e;
  e.nom_wp = shared::cp1252_to_utf8(std::string(reinterpret_cast<const char*>(o.data()) + 1, o[0]));
  e.date = prendre(o, 24);
  e.depart = position(o, 32);
  e.wp = position(o, 48);
  e.navire = position(o, 64);
  e.depart_navire = distance_cap(o, 80);
  e.depart_wp = distance_cap(o, 96);
  e.navire_wp = distance_cap(o, 112);
  e.vitesse_fond = prendre(o, 144);
  e.cap_fond = prendre(o, 152);
  e.xte = prendre(o, 160);
  e.pied = position(o, 168);
  e.navire_pied = distance_cap(o, 184);
  return e;
}

void ecrire_vtrack(const std::filesystem::path& fichier, const EnregistrementVtrack& e) {
  const auto octets = encoder_vtrack(e);
  auto temp = fichier;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(octets.data()), octets.size());
    out.flush();
    if (!out) throw std::runtime_error("Écriture impossible : " + temp.string());
  }
  std::error_code ec;
  std::filesystem::rename(temp, fichier, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    throw std::runtime_error("Écriture impossible : " + fichier.string());
  }
}

std::optional<EnregistrementVtrack> lire_vtrack(const std::filesystem::path& fichier) {
  std::ifstream in(fichier, std::ios::binary);
  if (!in) return std::nullopt;
  OctetsVtrack o{};
  in.read(reinterpret_cast<char*>(o.data()), o.size());
  if (in.gcount() != static_cast<std::streamsize>(o.size()) || in.peek() != std::char_traits<char>::eof())
    return std::nullopt;
  try {
    return decoder_vtrack(o);
  } catch (const std::invalid_argument&) {
    return std::nullopt;
  }
}

EnregistrementVtrack calculer_vtrack(const EtatRoute& route, const shared::t_position& navire,
                                     const shared::t_vecteur& fond, double date, bool pilote_inverse,
                                     const CalculDistanceCap& distance_cap) {
  EnregistrementVtrack e;
  e.nom_wp = route.wp_actif;
  e.date = date;
  e.depart = route.depart;
  e.wp = route.wp;
  e.navire = navire;
  e.vitesse_fond = fond.longueur;
  e.cap_fond = fond.direction;
  e.depart_navire = distance_cap(route.depart, navire);
  e.depart_wp = distance_cap(route.depart, route.wp);
  e.navire_wp = distance_cap(navire, route.wp);

  const double a = e.depart_navire.distance;
  const double b = e.depart_wp.distance;
  const double d = e.navire_wp.distance;
  double x = 0.0;  // exact cross-track distance
  if (b != 0.0) {
    const double f = (a * a + b * b - d * d) / (2.0 * b);
    x = std::sqrt(std::fabs(a * a - f * f));
  }
  double xte = std::min(shared::round_decimals(x, 2), kXteMaxi);
  if (normaliser(e.depart_navire.cap - e.depart_wp.cap) > 180.0) xte = -xte;
  const double sens = normaliser(e.depart_navire.cap - fond.direction);
  if (sens > 90.0 && sens < 270.0) xte = -xte;
  if (pilote_inverse) xte = -xte;
  e.xte = xte == 0.0 ? 0.0 : xte;  // no negative zero in the file

  // The foot is placed with the exact cross-track distance, not the capped
  // display value, so that it stays on the leg however far off the ship is.
  e.pied = shared::estime(route.depart, {std::sqrt(std::fabs(a * a - x * x)), e.depart_wp.cap});
  e.navire_pied = distance_cap(navire, e.pied);
  return e;
}

}  // namespace corvel::alvo::ownship
