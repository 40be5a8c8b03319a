#pragma once
// Tmess_date: the wind and speed situation of one recorded moment (caption
// "Pas d'information" until one is shown), with the vector diagram of true
// wind, polar speed, speed through the water and speed over ground on a
// +-100 plot, and a small picture button that passes the record to the
// repeaters' log window.
#include <QDialog>

#include <functional>

#include "alvo/track/details_releve.hpp"

class QLabel;
class QToolButton;
class QChartView;
class QLineSeries;

namespace corvel::alvo::track::ui {

class Tmess_date : public QDialog {
  Q_OBJECT

 public:
  explicit Tmess_date(QWidget* parent = nullptr);

  // Fills the window from a record and its polar speed; the caption is the
  // record's date and time.
  void remplir(const EnregistrementDetails& e, double vitesse_polaire);
  // Back to "Pas d'information", figures cleared.
  void effacer();

  const Details& details() const { return details_; }

  QLabel* Label_vent;      // under "Vent réel:"
  QLabel* Vit_surface;
  QLabel* Vit_polaire;
  QLabel* Vit_fond;
  QToolButton* Bouton;     // the picture button, top right
  QChartView* Diagramme;
  // The five arrow series: true wind, polar, water, ground, unused.
  QLineSeries* series[5];

  // Run when the window closes (the "Analyse" timer stops).
  std::function<void()> ferme;

 protected:
  void done(int r) override;

 private:
  Details details_;
};

}  // namespace corvel::alvo::track::ui
