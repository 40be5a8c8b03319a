#pragma once
// The magnifier `TLoupe` ("Détails", always on top): a more detailed chart,
// the stream-atlas page of the hour or a satellite picture around the ship
// (or the main view's centre), its pop-up menu, the zoom bar, the tide
// fields the tide window fills and the choice of the prediction time.
// Floating, its place and size are kept; docked, it sits at the right of
// the main window.
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "alvo/loupe/carte_courant.hpp"

namespace corvel::alvo::loupe::ui {

// The tide window's fields as it hands them over.
struct ChampsMaree {
  std::string port;                              // Edit1
  std::string pm1_h, pm1_mn, pm1_m, pm2_h, pm2_mn, pm2_m;  // Edit3-Edit8
  std::string decalage;                          // Label1
  bool en_avance = false;                        // red, else green
};

class TLoupe : public QWidget {
  Q_OBJECT
 public:
  struct Fichiers {
    std::filesystem::path dossier;  // data directory (pictures)
    std::filesystem::path details, courants, atlas, icone_navire;
  };
  explicit TLoupe(Fichiers f, QWidget* parent = nullptr);

  // ---- given by the module ----
  std::function<shared::t_position()> position_navire;
  std::function<shared::t_position()> cible;  // the main view's centre
  std::function<void()> montrer_ais;
  std::function<void()> montrer_maree;        // "Voir l'onde de marée"
  // Now switch or hours ahead changed; wanted port changed.
  std::function<void(bool maintenant, int heures)> echeance;
  std::function<void(const std::string&)> port_voulu;
  std::function<void(int, int, int, int)> memoriser;  // top, left, width, height at close
  // Another module's overlay (the GRIB arrows) over the chart just drawn,
  // and what it does when the window closes.
  std::function<void(QImage&, const charts::t_carte&)> surcouches;
  std::function<void()> fermee;
  const charts::ConversionSat* sat = nullptr;

  // Show (step 1): chart object, "Détails" and "Centrer sur le navire", the
  // registry's place when floating, Timer1.
  void montrer(std::optional<Cadre> flottant);
  // Timer1 (150 ms): re-centre and redraw when the centre moved.
  void Timer1Timer();
  // 1124 wParam 1: Timer2 docks the window (or shows the AIS list).
  void amarrer();
  void Timer2Timer();
  // The tide window's fields, then the stream pages redrawn.
  void afficher_maree(const ChampsMaree& m);
  void choisir_mode(ModeLoupe m);
  void zoom(int pas);  // the zoom bar's -1 / +1
  void redessiner(bool plus_large = false);

  ModeLoupe mode() const { return mode_; }
  bool amarree() const { return amarree_; }
  const t_carte_courant& carte() const { return carte_; }
  const Rendu& dernier_rendu() const { return rendu_; }
  const QImage& image() const { return image_; }
  // Screen width used for docking (the tests set it).
  std::function<int()> largeur_ecran;
  std::function<int()> hauteur_principale;

  QLabel* vue;
  QScrollBar* zoom_bar;
  QMenu* menu;
  QAction *centrer, *details, *courants, *satellites, *ais, *routiere;
  QCheckBox* maintenant;
  QSpinBox* heures;
  QLineEdit *Edit1, *Edit3, *Edit4, *Edit5, *Edit6, *Edit7, *Edit8;
  QLabel* Label1;
  QPushButton* voir_maree;
  QTimer Timer1, Timer2;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;

 private:
  void tide_change();
  std::vector<charts::FicheCarte> lire(const std::filesystem::path& table) const;
  std::optional<charts::FicheCarte> monde() const;

  Fichiers f_;
  t_carte_courant carte_;
  ModeLoupe mode_ = ModeLoupe::Details;
  bool amarree_ = false;
  bool ajustement_ = false;
  std::optional<shared::t_position> centre_;
  std::string port_;
  QImage image_;
  QImage icone_;
  Rendu rendu_;
};

}  // namespace corvel::alvo::loupe::ui
