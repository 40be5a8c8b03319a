#pragma once
// The settings window Tparametres ("Configuration Alvo"): pages "Générales",
// "Alarmes" and "Calques". Controls carry their names as object names. The
// window shows values and tells what the user did; the module decides. The
// alarm page applies the threshold rules of saisie_seuils.hpp as the skipper
// types and ticks: a box stays ticked only over an armed alarm, and the page
// lists the armed alarms and says which one is off and why.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QWidget>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "alvo/parametres/calques.hpp"
#include "alvo/parametres/masques.hpp"
#include "alvo/parametres/valeurs.hpp"

namespace corvel::alvo::parametres::ui {

inline constexpr const char* kLegendeParametres = "Configuration Alvo";

class Tparametres : public QWidget {
  Q_OBJECT

 public:
  enum Page { Generales = 0, Alarmes = 1, Calques = 2 };

  explicit Tparametres(QWidget* parent = nullptr);

  QTabWidget* PageControl1;
  // "Générales"
  QLineEdit* Edit1;   // "Marge droite:"
  QLineEdit* Edit2;   // "Marge basse:"
  QLineEdit* Edit10;  // "Heure locale   UT"
  QLineEdit* Edit4;   // "Tempo journal:"
  QLineEdit* Edit5;   // "Contrôle GPS:" (read-only)
  QLineEdit* Edit7;   // "Freq lecture GPS:" (read-only)
  QLineEdit* Edit46;  // "Limites poursuite:"
  QLineEdit* Edit47;  // "Longueur trace:"
  QLineEdit* Edit48;  // "Déclinaison:" (read-only)
  QLineEdit* Edit6;   // "Cercle approche"
  QPushButton* Valider;
  // "Alarmes", in the order of parametres::Seuil
  std::array<QCheckBox*, NombreSeuils> cases{};
  std::array<QLineEdit*, NombreSeuils> masques{};
  QCheckBox* alarme_sonore;  // "Alarme sonore"
  QLineEdit* Edit_rappel_alarme;  // "Rappel des alarmes (s)"
  QLabel* Alarmes_armees;         // the armed alarms and their values
  QLabel* Alarmes_refusees;       // which alarm is off and why
  // "Calques"
  std::array<QLineEdit*, kNombreCalques> noms{};

  void afficher_generales(const ValeursGenerales& v);
  TextesGeneraux textes_generaux() const;
  // The ship record's thresholds. One ticked over a value that is not valid
  // is shown unticked, with its message, and `seuil_change` tells it.
  void afficher_seuils(const SeuilsFenetre& s);
  // A threshold as the window holds it: ticked only when armed, and the
  // digits the record keeps.
  ownship::Seuil seuil(Seuil s) const;
  SeuilsFenetre seuils() const;
  bool seuil_marque(Seuil s) const;  // shown as not arming anything
  std::string refus(Seuil s) const;  // its message, "" when none
  // "Valider" on the thresholds: every text read again and shown in its
  // mask; a ticked one that cannot be taken is unticked. The messages of
  // the thresholds that arm nothing.
  std::vector<std::string> valider_seuils();
  void afficher_rappel(int secondes);
  std::string texte_rappel() const;
  // The refusal of the repeat interval ("" clears it).
  void refuser_rappel(const std::string& message);
  void afficher_noms(const NomsCalques& n);
  NomsCalques noms_calques() const;

  std::function<void()> valider;             // "Valider" clicked
  std::function<void(Seuil)> seuil_change;    // a box or a mask changed
  std::function<void(bool)> alarme_changee;  // "Alarme sonore"
  std::function<void()> montree;
  std::function<void()> fermee;

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  // The box and text of a threshold read again (`en_forme`: the field then
  // shows its masked form).
  void appliquer_saisie(Seuil s, bool en_forme);
  void marquer(Seuil s);
  void afficher_etat();
  std::array<std::string, NombreSeuils> stockes_;  // the digits the record keeps
  std::array<std::string, NombreSeuils> retenus_;  // the same when the edit began (shown, ticked, validated)
  std::array<std::string, NombreSeuils> refus_;
  std::string refus_rappel_;
};

}  // namespace corvel::alvo::parametres::ui
