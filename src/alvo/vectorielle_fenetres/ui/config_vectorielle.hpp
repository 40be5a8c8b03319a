#pragma once
// `TConfigVectorielle` "Configuration de la cartographie vectorielle": what
// the chart server draws, which objects answer a click, and the watch ahead
// of the ship. The layer settings live in the mailbox; the "Alarmes" group
// and the raster chart frames live only in this window.
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <map>
#include <string>

#include "alvo/vectorielle_fenetres/reglages_vectoriels.hpp"
#include "alvo/vectorielle_fenetres/ui/liens.hpp"

namespace corvel::alvo::vectorielle_fenetres::ui {

class TConfigVectorielle : public QDialog {
  Q_OBJECT
 public:
  explicit TConfigVectorielle(LiensFenetres& liens, QWidget* parent = nullptr);

  void FormShow();
  void ValiderClick();
  void QuitterClick() { close(); }
  // The main window's "Frontières": its state to the chart borders box, then "Valider".
  void frontieres(bool cochee);
  // "Front" as the mailbox holds it at creation (default 1).
  bool front_initial() const { return front_initial_; }

  ReglagesVectoriels reglages() const;

  // What the watch ahead and the overlay pass read.
  bool alarme_restrictions() const { return zones_restrictions->isChecked(); }
  bool alarme_profondeur() const { return alarme_prof->isChecked(); }
  int en_avant_metres() const { return en_avant->text().toInt(); }
  bool frontieres_raster() const { return frontieres_shom->isChecked(); }

  QCheckBox* profondeur;
  QLineEdit* profondeur_texte;
  std::map<std::string, QCheckBox*, std::less<>> cases;  // by mailbox name
  QCheckBox* frontieres_shom;
  QCheckBox *points, *lignes, *zones;
  QCheckBox *zones_restrictions, *alarme_prof;
  QLineEdit* en_avant;
  QPushButton *Valider, *Quitter;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void regles_lecture_seule();
  LiensFenetres& liens_;
  bool front_initial_ = true;
};

}  // namespace corvel::alvo::vectorielle_fenetres::ui
