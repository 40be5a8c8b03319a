#pragma once
// Treleves "Relevés": its tab "Dernier relevé" (the ship's last reading, a
// reading recorded now or as a mark, the recording at each position for
// polar studies), its tab "Visualiser les relevés" (the history track's
// source, archive, interval and spacing), its tab "Gestion des relevés"
// (print, purge, archive, append, delete) and the anchor watch's button.
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <functional>
#include <optional>

#include "alvo/releves/releves.hpp"

namespace corvel::alvo::releves::ui {

class Treleves : public QDialog {
  Q_OBJECT
 public:
  explicit Treleves(QWidget* parent = nullptr);

  // Shows a reading, or empty fields when the ship has none.
  void afficher(const std::optional<Releve>& r);
  bool polaires() const { return Enregistr_polaires->isChecked(); }

  QTabWidget* Onglets;
  QLabel* Label_nom;  // the ship name
  QLineEdit* Edit_date;
  QLineEdit* Edit_latitude;
  QLineEdit* Edit_longitude;
  QLineEdit* Edit_fond;
  QLineEdit* Edit_surface;
  QLineEdit* Edit_vent_apparent;
  QLineEdit* Edit_vent_reel;
  QLineEdit* Edit_sondeur;
  QLineEdit* Edit_distance;
  QLineEdit* Edit_loch;
  QLineEdit* Edit_informations;
  QPushButton* Enregistrer;
  QPushButton* Enregistrer_marque;
  QPushButton* Supprimer;
  QCheckBox* Enregistr_polaires;
  QPushButton* Mouillage;
  QPushButton* Quitter;

  // "Visualiser les relevés": the choices carry the history track's source
  // numbers (none, current readings, archive, logbook) as button ids.
  QButtonGroup* Choix_source;
  QRadioButton* Aucun;
  QRadioButton* Releves_en_cours;
  QRadioButton* Archive_selectionnee;
  QRadioButton* Journal;
  QPushButton* Selectionner_archive;
  QPushButton* Definir_trace;
  QLineEdit* Edit_espacement;  // "Distance minimum entre 2 points: "
  QPushButton* Analyser;       // "Analyser les releves": the analysis window
  // A click in the spacing field (it chooses "Aucun ").
  std::function<void()> clic_espacement;

  // "Gestion des relevés".
  QWidget* Page_gestion;
  QPushButton* Imprimer_en_cours;
  QPushButton* Imprimer_archive;
  QPushButton* Purger;
  QPushButton* Archiver;
  QPushButton* Ajouter_archive;

  // Asks for a readings file in `dossier`: a new one to write (`nouveau`)
  // or an existing one; empty when cancelled. A file dialog by default.
  std::function<QString(const QString& legende, const QString& dossier, bool nouveau)> choisir_fichier;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;
};

}  // namespace corvel::alvo::releves::ui
