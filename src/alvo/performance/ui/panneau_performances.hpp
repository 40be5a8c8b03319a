#pragma once
// The magnifier's "Performances" panel: the wind-range combo, the polar
// chosen ("Référence" or "Polaires en-cours"), the performance labels and
// the polar diagram of the side the wind is on, with the boat's point.
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QRadioButton>
#include <QWidget>

#include <array>
#include <functional>
#include <string>

#include "alvo/performance/textes.hpp"

namespace corvel::alvo::performance::ui {

// What the panel shows, computed by the module.
struct AffichagePerformances {
  TextesPerformance textes;
  std::string vmg_pres, cible_pres, vmg_portant, cible_portant;
  bool babord = false;
  std::array<double, 36> vitesses{};  // the side's speeds for off-wind 5 ... 180
  double echelle = 8.0;               // knots across the diagram's 193 pixels
  double vitesse_navire = 0.0;        // speed through the water
  double hors_vent = 0.0;             // the boat's off-wind angle, 0 to 180
};

// The diagram's picture, scaled down to the room it is given.
class Diagramme : public QWidget {
 public:
  explicit Diagramme(QWidget* parent = nullptr);
  void set_image(const QImage& image);
  const QImage& image() const { return image_; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return {100, 200}; }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  QImage image_;
};

class PanneauPerformances : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kLargeurDiagramme = 193;
  explicit PanneauPerformances(QWidget* parent = nullptr);

  void afficher(const AffichagePerformances& a);
  // The wind range without telling `gamme_choisie`.
  void set_gamme(int index);

  std::function<void()> gamme_choisie;
  std::function<void(bool reference)> polaire_choisie;

  QComboBox* gamme;
  QRadioButton *reference, *en_cours;
  QLabel *route_fond, *vitesse, *courant, *vent_reel, *angle_vent, *vent_apparent, *profondeur, *vmg_wp;
  QLabel *vmg_pres, *cible_pres, *vmg_portant, *cible_portant;
  Diagramme* diagramme;
  const QImage& image() const { return diagramme->image(); }
};

// The diagram: the side's polar curve from the wind's origin at the top,
// marks at a quarter, half and three quarters of the scale, the boat's
// point. Port is drawn mirrored, red; starboard green.
QImage dessiner_diagramme(const AffichagePerformances& a);

}  // namespace corvel::alvo::performance::ui
