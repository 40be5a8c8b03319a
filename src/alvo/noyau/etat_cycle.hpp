#pragma once
// The one value a position cycle carries from step to step. Each step reads
// what the earlier ones left and adds its own part; nothing of it outlives
// the cycle.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "alvo/intake/decodeur.hpp"
#include "alvo/intake/tampon.hpp"
#include "alvo/intake/transfert.hpp"
#include "alvo/ownship/vtrack.hpp"
#include "shared/contrats/vtrack.hpp"
#include "shared/date_time.hpp"

namespace corvel::alvo {

// The steps in the order they run. The request to centrale (post 1127) is
// made one second before the cycle, so that "nmea.txt" is there to read.
enum class EtapeCycle : int {
  Demande,     // centrale asked for "nmea.txt" (1127); the rest runs a second later
  Lecture,     // "nmea.txt" read and deleted
  Decodage,    // the rule tables applied; targets handed on
  Navire,      // own ship: position, vectors, fix
  Historique,  // history row, track, positions
  Vtrack,      // route state for centrale and the companions
  Alarmes,     // thresholds crossed in this cycle
  Dessin,      // chart view follows and redraws
  Annonce,     // companions told (centrale 1125, repeaters 1228, Vevizode 1124)
  Nombre
};
inline constexpr int kNombreEtapesCycle = static_cast<int>(EtapeCycle::Nombre);
const char* nom_etape(EtapeCycle e);

struct EtatCycle {
  shared::DateTime maintenant;
  bool intake_active = false;               // GPS1 ticked
  intake::LectureNmea lecture;              // the buffer of this cycle
  intake::CiblesTampon cibles;              // where AIS and radar sentences go
  intake::Transfert transfert;              // values decoded in this cycle
  bool fix = false;                         // a position was received lately
  ownship::EtatRoute route;                 // the active waypoint's leg
  std::map<std::string, double> colonnes;   // history columns received
  std::optional<contrats::EnregistrementVtrack> vtrack;
  std::set<int> conditions;                 // alarm conditions present in this cycle
};

}  // namespace corvel::alvo
