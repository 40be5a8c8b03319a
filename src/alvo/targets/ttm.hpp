#pragma once
// Radar target sentences (TTM) and the table "bd/arpa.db" of tracked
// targets, with their marks on the targets' layer.
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "alvo/targets/calque_cibles.hpp"
#include "shared/date_time.hpp"
#include "shared/types.hpp"

namespace corvel::alvo::targets {

inline constexpr double kAgePurgeArpa = 0.0013888888888888889;  // 2 minutes, in days
inline constexpr double kNoeudsParKmh = 1.852;
inline constexpr double kNoeudsParMph = 0.86879049676025917927;

// Raised for a sentence that cannot be decoded (a numeric field that is not a
// number, an impossible time); nothing is written for it.
class ErreurTtm : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The fields of a TTM sentence, as received (numbers read with "." as the
// decimal point, empty numbers as 0).
struct PhraseTtm {
  std::string numero;
  double distance = 0.0;
  double relevement = 0.0;
  bool relevement_relatif = false;
  double vitesse = 0.0;
  double route = 0.0;
  bool route_relative = false;
  double distance_cpa = 0.0;
  double temps_cpa = 0.0;  // minutes
  std::string unites;
  std::string nom;
  std::string statut;
  std::string reference;
  std::string heure;  // hhmmss.ss
  std::string acquisition;
};

// Reads a sentence from its "$" (the checksum part, if any, is ignored).
PhraseTtm lire_ttm(std::string_view phrase);

// A target as stored, in nautical miles, knots and degrees true.
struct CibleRadar {
  std::string nom;  // "ARPA" + number
  double vitesse = 0.0;
  double route = 0.0;
  double temps_cpa = 0.0;
  std::optional<shared::t_position> cpa;  // absent when the target is still
  shared::t_position position;
  std::string informations, statut, reference, acquisition;
  shared::DateTime dth;   // report time
  shared::DateTime dth1;  // reception time
};

// Units, relative bearings, CPA point and position from the boat's position
// and course over ground at `maintenant`.
CibleRadar calculer_cible(const PhraseTtm& p, const shared::t_position& navire, double cap_fond,
                          shared::DateTime maintenant);

struct ContexteRadar {
  std::filesystem::path dossier;
  shared::t_position navire;
  double cap_fond = 0.0;
  shared::DateTime maintenant;
  CalqueCibles* calque = nullptr;
};

class CiblesRadar {
 public:
  // Decodes and stores one sentence. ErreurTtm for a sentence that cannot be
  // decoded (counted, nothing written); platform::TableError for the table.
  CibleRadar phrase(std::string_view phrase, const ContexteRadar& contexte);
  // Deletes targets received more than `age` days ago, with their marks.
  int purger(const ContexteRadar& contexte, double age = kAgePurgeArpa);
  static bool existe(const std::filesystem::path& dossier, std::string_view nom);

  long decodees() const { return decodees_; }
  long rejetees() const { return rejetees_; }

 private:
  long decodees_ = 0;
  long rejetees_ = 0;
};

}  // namespace corvel::alvo::targets
