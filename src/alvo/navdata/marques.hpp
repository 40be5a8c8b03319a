#pragma once
// The marks store "bd/mark.db": named positions with an icon, a layer and a
// free text. Every operation opens the table, works and closes it again, so
// that the other programs always see the marks as they are on disk. Names
// compare exactly (case-sensitive). Table failures raise
// platform::TableError.
//
// Given a write queue, the changes the user makes go through it: a table held
// by another program never blocks the window, the change lands once the table
// is free, and meanwhile this store reads as if it had landed.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "alvo/navdata/calques.hpp"
#include "platform/table.hpp"
#include "platform/write_queue.hpp"
#include "shared/types.hpp"

namespace corvel::alvo::navdata {

inline constexpr int kPasDeRoute = -1;  // "Route_suivie" of a mark without a course line

// Defaults for the next mark, remembered for the run of the program.
struct DefautsMarque {
  std::string icone;  // data directory + "/icon/rouge.bmp" at start
  int calque = 1;
  int position_icone = 1;
};

struct Marque {
  std::string nom;
  shared::t_position position;
  int calque = 1;
  std::string icone;
  std::string informations;
  int route_suivie = kPasDeRoute;
  bool virtuel = false;
};

class Marques {
 public:
  explicit Marques(std::filesystem::path dossier_donnees);

  // The queue that the changes below go through (none: written at once).
  void utiliser_file(platform::WriteQueue* file) { file_ = file; }
  // Changes each time a change is queued or the queue is found empty again:
  // what a drawing cache of the marks must follow besides the file.
  int version_attente() const { return version_attente_; }

  // The table file, created empty with its layout when missing.
  std::filesystem::path fichier() const;
  platform::Table ouvrir() const;

  bool exist_marque(std::string_view nom) const;
  std::optional<Marque> lire(std::string_view nom) const;
  // 1-based position of the mark in key order (what a record number means to
  // the GSM program); nothing when absent.
  std::optional<int> numero(std::string_view nom) const;

  // Creates the mark or rewrites the one of that name; the position texts are
  // recomputed. Unless the layer is the targets' layer, the layer is made
  // visible in `calques` when one is given.
  void ecrire_marque(std::string_view nom, std::string_view icone, int route_suivie, int calque,
                     const shared::t_position& position, std::string_view texte,
                     CalquesVisibles* calques = nullptr);

  // Creates or rewrites the mark `m.nom` with every field of `m`, "Virtuel"
  // included.
  void ecrire(const Marque& m);
  // Any other change of the table, through the queue when there is one.
  void changer_table(platform::TableChange change, const std::string& quoi);
  platform::WriteQueue* file() const { return file_; }

  // Appends a mark from decimal-degree texts (comma or point) with the
  // remembered icon and layer; returns the name as stored (at most 20
  // characters). Throws std::invalid_argument for a text that is not a
  // number or a position out of range, and platform::TableError when the
  // name already exists.
  std::string ajouter_marque(std::string_view nom, std::string_view latitude,
                             std::string_view longitude);

  // True when a route other than `route` uses the mark: first the route on
  // screen (its waypoint names), then the stored routes of "bd/routes.db".
  bool marque_utilisee(std::string_view route, std::string_view nom,
                       const std::vector<std::string>& route_affichee = {}) const;

  // Deletes a mark that no other route uses; in route-marks-only mode only a
  // route mark (layer 10). True when a record was deleted.
  bool supprimer_marque(std::string_view route, std::string_view nom, bool marques_route_seulement,
                        const std::vector<std::string>& route_affichee = {});

  // Rewrites the mark `nom` with the values of `m`, under the name `m.nom`;
  // the position texts follow the position. Throws std::invalid_argument for
  // an empty name or a position out of range, and platform::TableError when
  // the mark is gone or the new name is another mark's. "Virtuel" is kept.
  void modifier_marque(std::string_view nom, const Marque& m);

  // Icon paths written relative to the data directory (".\icon\x.bmp")
  // become absolute; returns how many records were rewritten.
  int icones_absolues();

  // The mark belongs to a saved route now: "Virtuel" = 0.
  void marque_enregistree(std::string_view nom);

  // Removes the targets kept as marks (layer 8) and the virtual points, which
  // never outlive a session. Returns how many records went.
  int supprimer_temporaires();

  std::vector<Marque> toutes() const;

  DefautsMarque& defauts() { return defauts_; }
  const std::filesystem::path& dossier_donnees() const { return dossier_; }

 private:
  // Applies a change to the table, through the queue when there is one; an
  // unstored change is remembered as `attendu` (nothing: a deletion).
  void changer(platform::TableChange change, const std::string& quoi, const std::string& nom,
               std::optional<Marque> attendu);
  // Changes still queued, by mark name; emptied once the queue is.
  const std::map<std::string, std::optional<Marque>>& attente() const;

  std::filesystem::path dossier_;
  DefautsMarque defauts_;
  platform::WriteQueue* file_ = nullptr;
  mutable std::map<std::string, std::optional<Marque>> attente_;
  mutable int version_attente_ = 0;
};

// Writes every field of `m` but "Virtuel" into the pending record of `t`
// (appended, or being edited), the position texts computed from the position.
void poser_champs(platform::Table& t, const Marque& m);

// Makes the layer of the mark `nom` visible; false when there is no such mark.
bool activation_calque(const Marques& marques, std::string_view nom, CalquesVisibles& calques);

}  // namespace corvel::alvo::navdata
