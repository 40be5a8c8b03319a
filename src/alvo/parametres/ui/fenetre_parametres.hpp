#pragma once
// The settings window Tparametres ("Configuration Alvo"): pages "Générales",
// "Alarmes" and "Calques". Controls carry their names as object names. The
// window shows values and tells what the user did; the module decides.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QWidget>

#include <array>
#include <functional>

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
  // "Calques"
  std::array<QLineEdit*, kNombreCalques> noms{};

  void afficher_generales(const ValeursGenerales& v);
  TextesGeneraux textes_generaux() const;
  void afficher_seuils(const SeuilsFenetre& s);
  // A threshold as the window holds it: ticked, and the digits of its mask.
  ownship::Seuil seuil(Seuil s) const;
  bool seuil_marque(Seuil s) const;  // shown as not arming anything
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
  void marquer(Seuil s, const std::string& stocke);
  std::array<std::string, NombreSeuils> invalides_;  // stored texts the mask cannot show
};

}  // namespace corvel::alvo::parametres::ui
