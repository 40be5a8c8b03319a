#pragma once
// Tpreparation_releves "Preparation des relevés": the sensor corrections and
// steady-sailing delay, the window of time walked over the ship's readings
// with the chosen variable and its running average, the comparison with the
// polars, the file for the readings simulator and the "-->" slide.
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include <functional>
#include <optional>
#include <utility>

#include "alvo/releves/analyse.hpp"

class QChartView;
class QLineSeries;
class QDateTimeAxis;
class QValueAxis;

namespace corvel::alvo::releves::ui {

class Tpreparation_releves : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kLargeurEtroite = 395;
  static constexpr int kLargeurLarge = 628;

  explicit Tpreparation_releves(QWidget* parent = nullptr);

  // The controls from the settings, and back.
  void montrer_reglages(const ReglagesAnalyse& r);
  ReglagesAnalyse reglages() const;
  // The readings to walk; the interval bar's maximum from their span.
  void charger(std::vector<ReleveAnalyse> releves);
  const std::vector<ReleveAnalyse>& releves() const { return releves_; }
  FenetreAnalyse& fenetre_temps() { return fenetre_; }
  // Redraws the chart and the labels for the window as it stands.
  void actualiser();

  QScrollBar* ScrollBar_girouette;    // tenths of a degree
  QScrollBar* ScrollBar_anemometre;   // tenths of a percent
  QScrollBar* ScrollBar_loch;         // tenths of a percent
  QScrollBar* ScrollBar_allure;       // seconds
  QScrollBar* ScrollBar_intervalle;   // quarters of an hour
  QLabel* Label_girouette;
  QLabel* Label_anemometre;
  QLabel* Label_loch;
  QLabel* Label_allure;
  QLabel* Label_intervalle;
  QComboBox* ComboBox_source;
  QPushButton* Debut;
  QPushButton* Precedent;
  QPushButton* Suivant;
  QPushButton* Fin;
  QPushButton* Rafraichir;
  QPushButton* Comparer_en_cours;
  QPushButton* Comparer_reference;
  QPushButton* Simulation;  // the button without caption
  QPushButton* Glisser;     // "-->"
  QLabel* Label_du;
  QLabel* Label_au;
  QLabel* Label_moy;
  QChartView* Diagramme;
  QLineSeries* Serie_valeurs;
  QLineSeries* Serie_moyenne;
  QTimer Timer_glisse;  // 5 ms, 5 px a step

  // The window of time changed (its span, for the chart's red track).
  std::function<void(const std::optional<std::pair<shared::DateTime, shared::DateTime>>&)> periode_changee;

 private:
  void glisser();
  void pas_glisse();

  std::vector<ReleveAnalyse> releves_;
  FenetreAnalyse fenetre_{releves_, 1};
  QDateTimeAxis* axe_x_ = nullptr;
  QValueAxis* axe_y_ = nullptr;
  int largeur_visee_ = kLargeurLarge;
};

}  // namespace corvel::alvo::releves::ui
