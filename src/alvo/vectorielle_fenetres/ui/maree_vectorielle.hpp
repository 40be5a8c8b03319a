#pragma once
// `TForm1` "Marées (carte vectorielle)": a chart server tide station's day
// from "maree.txt" through "maree_chartsrv.db": the curve, the high and low
// waters, the height now, the sounder correction and the safety level.
#include <QCheckBox>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTimer>
#include <array>
#include <string>
#include <vector>

#include "alvo/vectorielle_fenetres/maree_chartsrv.hpp"
#include "alvo/vectorielle_fenetres/ui/liens.hpp"

namespace corvel::alvo::vectorielle_fenetres::ui {

class CourbeMaree;

class TForm1 : public QDialog {
  Q_OBJECT
 public:
  explicit TForm1(LiensFenetres& liens, QWidget* parent = nullptr);

  // Station texts from the information answer.
  std::string nom_station;
  std::string fuseau;
  // Where request 17 asks: the last information position.
  t_position position;

  // Requesting a day: close, write the date, delete "maree.txt", request 17.
  void demander_jour(const QDate& jour);
  // Answer 10 with a prediction: load and show; an unreadable file is said
  // and shows nothing. False when not shown.
  bool montrer_prediction();

  void FormShow();
  void charger_journee();
  void extremes();
  void hauteur_maintenant();
  void CheckBox1Click();
  void ScrollBar1Change();
  void Edit2Change();
  void DateTimePicker1Change();
  void Timer2Timer();
  void Timer3Timer();

  const std::vector<double>& hauteurs() const { return hauteurs_; }
  double correction() const { return correction_; }
  int niveau_securite() const { return niveau_; }

  QLabel* systeme_horaire;
  QDateEdit* DateTimePicker1;
  std::array<QLabel*, 4> types{};
  std::array<std::array<QLineEdit*, 3>, 4> champs{};  // hours, minutes, height of each search
  QLineEdit* hauteur_now;
  QCheckBox* CheckBox1;  // "Sondeur"
  QScrollBar* ScrollBar1;
  QLineEdit* Edit2;      // safety level, metres
  CourbeMaree* courbe;
  QTimer Timer1, Timer2, Timer3;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void placer_niveau();
  LiensFenetres& liens_;
  std::vector<double> hauteurs_;
  double correction_ = 0;
  int niveau_ = 25;  // tenths of a metre
  bool hors_jour_ = true;
  double hauteur_now_ = 0;
};

}  // namespace corvel::alvo::vectorielle_fenetres::ui
