#pragma once
// The route state file "vtrack.dat", written by alvo_exe every position cycle
// and read by centrale, the repeaters and the approach display: one 208-byte
// record, numbers as little-endian IEEE doubles, the waypoint name a
// length-prefixed Windows-1252 text of at most 20 bytes, the date a day count
// since 30 December 1899. Bytes nobody writes are zero.
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>

#include "shared/contrats/position.hpp"

namespace corvel::contrats {

inline constexpr std::size_t kTailleVtrack = 208;
inline constexpr std::size_t kLongueurNomVtrack = 20;
inline constexpr std::string_view kFichierVtrack = "vtrack.dat";

class ErreurVtrack : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct DistanceCap {
  double distance = 0.0;  // nautical miles
  double cap = 0.0;       // degrees true
};

struct EnregistrementVtrack {
  std::string nom_wp;           // 0: UTF-8 here; empty when no waypoint is followed
  double date = 0.0;            // 24: time of the fix, days since 30/12/1899
  t_position depart;        // 32: start of the leg
  t_position wp;            // 48: active waypoint
  t_position navire;        // 64
  DistanceCap depart_navire;    // 80
  DistanceCap depart_wp;        // 96
  DistanceCap navire_wp;        // 112
  double vitesse_fond = 0.0;    // 144: knots
  double cap_fond = 0.0;        // 152: degrees true
  double xte = 0.0;             // 160: NM, positive = steer left, at most 9.99 in magnitude
  t_position pied;          // 168: foot of the perpendicular on the leg
  DistanceCap navire_pied;      // 184: boat to the foot point (±90° off the leg); not a heading to steer
  double variation = 0.0;       // 200: degrees, east positive; 0 = unknown

  bool route_active() const { return !nom_wp.empty(); }
};

using OctetsVtrack = std::array<std::uint8_t, kTailleVtrack>;

// A name longer than 20 Windows-1252 bytes is cut to 20.
OctetsVtrack encoder_vtrack(const EnregistrementVtrack& e);
// Throws ErreurVtrack unless there are exactly 208 bytes and the name length
// is at most 20.
EnregistrementVtrack decoder_vtrack(std::span<const std::uint8_t> octets);

// Writes the record atomically. Throws ErreurEcriture when it cannot.
void ecrire_vtrack(const std::filesystem::path& fichier, const EnregistrementVtrack& e);
// The first record of the file. Nothing when the file is missing or empty
// (the reader keeps its state); ErreurVtrack when it is shorter than a record
// or its name length is wrong.
std::optional<EnregistrementVtrack> lire_vtrack(const std::filesystem::path& fichier);

}  // namespace corvel::contrats
