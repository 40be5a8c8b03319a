#pragma once
// TPCMAR "Panneau de commandes": the window of the I/O box. It shows what the
// strip's box link (LiaisonBoitier) knows — the four alarm inputs, each relay
// with the time it last changed, the port — and passes the user's choices on:
// port, relay names, relay commands. A sliding cover suspends polling and
// commands while open. The link runs whether this window is open or not.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <array>

#include "repetiteurs/disposition.hpp"

namespace corvel::repetiteurs {

class LiaisonBoitier;

inline constexpr int kCouvercleFerme = 279;
inline constexpr int kCouvercleOuvert = 331;

class TPCMAR : public QWidget {
  Q_OBJECT

 public:
  // `liaison` outlives the window.
  TPCMAR(LiaisonBoitier& liaison, Ecran ecran, QWidget* parent = nullptr);
  ~TPCMAR() override;

  bool port_ouvert() const;
  bool couvercle_ouvert() const { return couvercle->y() > kCouvercleFerme; }
  bool relais_allume(int n) const;
  bool avertissement_visible() const { return avertissement->isVisible(); }

  QComboBox* ComboPort;
  QPushButton* ouverture;
  QWidget* couvercle;
  QLabel* avertissement;
  QLabel* message;  // what went wrong with "PCMAR.db", if anything
  std::array<QPushButton*, 8> images{};
  std::array<QLineEdit*, 8> noms{};
  std::array<QLineEdit*, 8> dates{};
  std::array<QLabel*, 4> entrees{};

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void montrer_entrees();
  void montrer_relais();
  void montrer_port();
  void montrer_erreur();
  void avertir();
  void bouger_couvercle();

  LiaisonBoitier& liaison_;
  Ecran ecran_;
  QTimer glissement_;
  QTimer masque_avertissement_;
  int sens_ = 0;  // +5 opening, -5 closing
};

// The relay pictures: B1 off, B2 on.
QPixmap image_relais(bool allume, int cote = 28);

}  // namespace corvel::repetiteurs
