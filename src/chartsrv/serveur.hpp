#pragma once
// The chart server's work, without its window: the paint handler's steps,
// the close handler's delivery types, and every request of the mailbox run
// against the chart engine. Answer files go to the working directory, frames
// to the bus runtime folder, all before "Retour".
#include <QImage>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "chartengine/moteur.hpp"
#include "chartsrv/boite_aux_lettres.hpp"

namespace corvel::chartsrv {

struct Placement {
  int gauche = 100, haut = 100, largeur = 300, hauteur = 300;
};

class ServeurCarte {
 public:
  ServeurCarte(platform::Registry& registre, std::filesystem::path repertoire_travail,
               std::filesystem::path dossier_images, std::shared_ptr<const chartengine::TablesS57> tables);

  // Start-up: the window's placement ("DLeft" ... "DHeight").
  Placement placement_initiale() const;
  void enregistrer_placement(const Placement& p);

  // The paint handler: start the engine on the first paint, then run the
  // pending request with drawing.
  void peindre();

  enum class Livraison { fermer, montrer, repondu };
  // The close message: reads "Type". "1": the caller saves the placement and
  // ends; "2": the caller shows the window and paints; else the request is
  // run here, without drawing.
  Livraison recevoir_fermeture();

  // Operations of the server.
  void lire_parametres();
  void appliquer_reglages();
  void appliquer_couches();
  void redessiner();
  void executer_requete(bool dessin);
  void ecrire_objets(bool profondeur);
  void ecrire_ports();
  void ecrire_marees();
  int tester_restrictions();

  bool initialise() const { return initialise_; }
  const QImage& derniere_image() const { return image_; }
  std::int64_t numero_image() const { return numero_image_; }

 private:
  void demarrer_moteur();
  bool fermeture_ecrite() const;
  void charger_stations(chartengine::Moteur& moteur);
  void publier();
  void dire_anomalies();
  QPointF ecran_maison() const;
  std::string chemin(std::string_view fichier) const;

  BoiteAuxLettres boite_;
  std::filesystem::path travail_;
  std::filesystem::path images_;
  std::shared_ptr<const chartengine::TablesS57> tables_;
  std::unique_ptr<chartengine::Moteur> moteur_;
  bool premiere_fois_ = true;
  std::optional<std::string> anomalies_;  // known once the cells are read
  bool initialise_ = false;
  bool dessin_en_cours_ = false;

  // State read by lire_parametres.
  int niveau_ = 0;
  int pas_zoom_ = 0;
  int heures_courant_ = 0;
  int objets_ = 7;
  double latitude_ = 0, longitude_ = 0;
  chartengine::PointMercator maison_{};
  int route_ = 0;
  int annee_maree_ = 2000, mois_maree_ = 1, jour_maree_ = 1;

  QImage image_;
  std::int64_t numero_image_ = 0;
};

}  // namespace corvel::chartsrv
