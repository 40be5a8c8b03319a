#pragma once
// `TPortsVectoriels` "Recherche ports": the nearest ports offering a service,
// asked of the chart server (request 12) and read from its answer 6.
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <vector>

#include "alvo/vectorielle_fenetres/ports_vectoriels.hpp"
#include "alvo/vectorielle_fenetres/ui/liens.hpp"

namespace corvel::alvo::vectorielle_fenetres::ui {

inline constexpr const char* kServices[15] = {
    "Avitaillement", "Bureau de poste", "Douane",   "Douche", "Eau",     "Electricité", "Electronique marine", "Fuel",
    "Gaz",           "Laverie",         "Motoriste", "Police", "Slipway", "Voilier",     "Yacht club"};

class TPortsVectoriels : public QDialog {
  Q_OBJECT
 public:
  explicit TPortsVectoriels(LiensFenetres& liens, QWidget* parent = nullptr);

  void FormShow();
  void RechercherClick();
  // Answer 6.
  void reponse_ports();
  void CentrerClick();

  const std::vector<PortVectoriel>& ports() const { return ports_; }

  QComboBox* services;
  QPushButton *Rechercher, *Centrer;
  QLineEdit *entete_nom, *entete_info, *entete_distance;
  QListWidget *noms, *informations, *distances;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void vider();
  void selectionner(int ligne);
  LiensFenetres& liens_;
  std::vector<PortVectoriel> ports_;
};

}  // namespace corvel::alvo::vectorielle_fenetres::ui
