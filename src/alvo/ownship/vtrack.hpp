#pragma once
// The route state file "vtrack.dat": one 208-byte record rewritten every
// position cycle and read by centrale, the repeaters and the approach
// display. Numbers are little-endian IEEE doubles; the waypoint name is a
// length-prefixed Windows-1252 text of at most 20 bytes.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "shared/types.hpp"

namespace corvel::alvo::ownship {

inline constexpr std::size_t kTailleVtrack = 208;
inline constexpr double kXteMaxi = 9.99;

struct DistanceCap {
  double distance = 0.0;  // nautical miles
  double cap = 0.0;       // degrees
};

// Distance and initial course from A to B, as the chart on screen computes
// them.
using CalculDistanceCap = std::function<DistanceCap(const shared::t_position&, const shared::t_position&)>;

struct EnregistrementVtrack {
  std::string nom_wp;  // UTF-8; empty: no active waypoint
  double date = 0.0;   // days since 30/12/1899
  shared::t_position depart;
  shared::t_position wp;
  shared::t_position navire;
  DistanceCap depart_navire;
  DistanceCap depart_wp;
  DistanceCap navire_wp;
  double vitesse_fond = 0.0;
  double cap_fond = 0.0;
  double xte = 0.0;  // signed, rounded to 0.01, at most 9.99 in magnitude
  shared::t_position pied;
  DistanceCap navire_pied;
};

using OctetsVtrack = std::array<std::uint8_t, kTailleVtrack>;

// The bytes of the record; the parts no one writes are zero.
OctetsVtrack encoder_vtrack(const EnregistrementVtrack& e);
// Throws std::invalid_argument unless there are exactly 208 bytes and the
// name length is at most 20.
EnregistrementVtrack decoder_vtrack(std::span<const std::uint8_t> octets);

// Writes the file through a temporary file renamed over it, so that a reader
// never sees half a record. Throws std::runtime_error when it cannot write.
void ecrire_vtrack(const std::filesystem::path& fichier, const EnregistrementVtrack& e);
// Nothing when the file is missing or is not one record.
std::optional<EnregistrementVtrack> lire_vtrack(const std::filesystem::path& fichier);

// The route's part of the record: the active waypoint and the start of the
// leg towards it.
struct EtatRoute {
  std::string wp_actif;  // empty: none
  shared::t_position depart;
  shared::t_position wp;
};

// The record of one cycle: the leg's three distances, the cross-track error
// (sign: which side of the leg the ship lies and whether it sails along or
// against the leg, reversed for the autopilot setting 1), and the foot of the
// perpendicular from the ship on the leg.
EnregistrementVtrack calculer_vtrack(const EtatRoute& route, const shared::t_position& navire,
                                     const shared::t_vecteur& fond, double date, bool pilote_inverse,
                                     const CalculDistanceCap& distance_cap);

}  // namespace corvel::alvo::ownship
