#pragma once
// The tide window `Tmar`: the port list, the calendar and its month bar, the
// height now, the day's high and low waters, the UT offset and the curve.
// It is created hidden and recomputes every minute (`Timer1`); it tells the
// magnifier the port, the high waters of the prediction time's day and the
// offset from high water, and refills the stream table for it.
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateTime>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>
#include <QtCharts/QChartView>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>

#include "alvo/tides/calcul_maree.hpp"
#include "alvo/tides/table_courants.hpp"

namespace corvel::alvo::tides::ui {

// What the magnifier asks of the window.
struct DemandeLoupe {
  bool maintenant = true;     // prediction time is now
  int heures = 0;             // otherwise now + this many hours
  std::string port_voulu;     // the atlas's reference port at the magnifier's centre
};

// What the window gives the magnifier after each computation.
struct PourLoupe {
  std::string port;                      // Edit1
  TextesExtreme pm1, pm2;                // Edit3-Edit5, Edit6-Edit8
  std::string texte_decalage;            // Label1
  bool en_avance = false;                // Label1 red (255), else green (0x8000)
  PagesCourants courants;
};

class Tmar : public QWidget {
  Q_OBJECT
 public:
  struct Fichiers {
    std::filesystem::path reference, maree, atlas, courants;
    std::filesystem::path harmoniques;  // the full constituent sets
  };
  // `ut_loc` as the settings hold it; `horloge` gives local now.
  Tmar(Fichiers f, const std::string& ut_loc, std::function<QDateTime()> horloge, QWidget* parent = nullptr);

  // The computations of the window's creation: the UT offset, the port,
  // today's day and the display.
  void creer();

  void init_maree_du_jour();
  void calcul_maree();
  void init_calendar();
  void preparation_table_courants(const Affichage& a);

  void Timer1Timer();
  void ListBox1Click();
  void Calendar1Change();
  void ScrollBar1Change();
  // "Toutes les ondes": the full harmonic prediction instead of the written one.
  void choisir_complet(bool complet);

  DemandeLoupe loupe;
  std::function<void(const PourLoupe&)> vers_loupe;
  // Local now (the tests set their own clock).
  std::function<QDateTime()> horloge;

  const CalculMaree& calcul() const { return calcul_; }
  bool pret() const { return pret_; }

  QListWidget* ListBox1;
  QCalendarWidget* Calendar1;
  QScrollBar* ScrollBar1;
  QLabel* mois;
  QLineEdit *heure, *minute, *hauteur;
  std::array<QLineEdit*, 3> pm1{}, pm2{}, bm1{}, bm2{};
  QLineEdit* ut_loc;
  QCheckBox* complet;
  QChartView* courbe;
  QLabel* message;  // a table that could not be read
  QTimer Timer1;

 private:
  QDateTime instant_t() const;
  void montrer_courbe();
  void dire(const QString& texte);

  Fichiers f_;
  CalculMaree calcul_;
  bool pret_ = false;
  bool date_choisie_ = false;  // the user picked a day other than T's
  bool interne_ = false;       // the calendar is being set by the program
};

}  // namespace corvel::alvo::tides::ui
