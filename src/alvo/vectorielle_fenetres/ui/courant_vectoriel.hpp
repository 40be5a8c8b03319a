#pragma once
// `Td_stream` "Prédiction des courants": moves the hour of the chart
// server's tidal stream display by whole hours ("STREAM").
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <functional>

#include "alvo/vectorielle_fenetres/ui/liens.hpp"

namespace corvel::alvo::vectorielle_fenetres::ui {

class Td_stream : public QDialog {
  Q_OBJECT
 public:
  explicit Td_stream(LiensFenetres& liens, QWidget* parent = nullptr);

  void PlusClick();
  void moinsClick();
  void HZEROClick();
  void FormShow();

  QString valeur() const { return Label1->text(); }

  // Set by the owner: close the information dialog, show its stream button.
  std::function<void()> fermer_information;
  std::function<void()> montrer_bouton_courant;

  QPushButton *Plus, *moins, *HZERO;
  QLabel* Label1;

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  int lire() const;
  void apres(int heures);
  LiensFenetres& liens_;
};

}  // namespace corvel::alvo::vectorielle_fenetres::ui
