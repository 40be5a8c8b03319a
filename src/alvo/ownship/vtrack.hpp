#pragma once
// The route state of one position cycle, as "vtrack.dat" carries it to
// centrale, the repeaters and the approach display.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "shared/contrats/vtrack.hpp"
#include "shared/types.hpp"

namespace corvel::alvo::ownship {

inline constexpr double kXteMaxi = 9.99;

// The record and its codec are shared with the programs that read it.
using contrats::DistanceCap;
using contrats::EnregistrementVtrack;
using contrats::decoder_vtrack;
using contrats::ecrire_vtrack;
using contrats::encoder_vtrack;
using contrats::kTailleVtrack;
using contrats::lire_vtrack;
using contrats::OctetsVtrack;

// Distance and initial course from A to B, as the chart on screen computes
// them.
using CalculDistanceCap = std::function<DistanceCap(const shared::t_position&, const shared::t_position&)>;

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
// `variation` is the magnetic variation last received (east positive, 0
// unknown), for the magnetic bearings of the autopilot sentences.
EnregistrementVtrack calculer_vtrack(const EtatRoute& route, const shared::t_position& navire,
                                     const shared::t_vecteur& fond, double date, bool pilote_inverse,
                                     const CalculDistanceCap& distance_cap, double variation = 0.0);

}  // namespace corvel::alvo::ownship
