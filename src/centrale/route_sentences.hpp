#pragma once
// The navigation sentences sent every 2 s to an autopilot or repeater, built
// from the route state: WPL, BWC and XTE ("Tracking"), RMB, APB. Each is
// returned with its checksum, without CR LF (the sender adds it).
#include <string>
#include <vector>

#include "shared/contrats/vtrack.hpp"

namespace corvel::centrale {

std::string phrase_wpl(const contrats::EnregistrementVtrack& e);
std::string phrase_bwc(const contrats::EnregistrementVtrack& e);
std::string phrase_xte(const contrats::EnregistrementVtrack& e);
std::string phrase_rmb(const contrats::EnregistrementVtrack& e);
// Heading to steer (fields 13-14): the bearing from the boat to the
// waypoint, magnetic when the variation is known, else true.
std::string phrase_apb(const contrats::EnregistrementVtrack& e);

struct ChoixPhrases {
  bool tracking = false;   // WPL + BWC + XTE
  bool rmb = false;
  bool autopilot = false;  // APB
};

// The sentences of one tick, in sending order; none when no waypoint is
// active. Throws std::invalid_argument when a field of the state cannot be
// written (the whole tick is then skipped rather than sending part of it).
std::vector<std::string> phrases_route(const contrats::EnregistrementVtrack& e, const ChoixPhrases& choix);

// "$GPWPL" of a mark of the marks table: ddmm.mm0 and dddmm.mm0 positions.
std::string phrase_wpl_marque(double latitude, double longitude, const std::string& nom);

}  // namespace corvel::centrale
