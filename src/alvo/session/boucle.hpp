#pragma once
// The timers of the main window and the position cycle they drive. Every
// tick is a public slot so that tests drive the loop without waiting. A cycle
// that raises stops before the GPS timer is re-armed.
#include <QObject>
#include <QTimer>

#include <functional>

#include "alvo/session/actions.hpp"
#include "alvo/session/demarrage.hpp"

namespace corvel::alvo::session {

class BoucleSession : public QObject {
  Q_OBJECT

 public:
  static constexpr int kIntervalleGps = 60000;
  static constexpr int kIntervallePreLecture = 1000;
  static constexpr int kVerrouMolette = 1200;

  BoucleSession(Mode mode, ActionsSession& actions, QObject* parent = nullptr);

  Mode mode() const { return mode_; }

  QTimer timer_lecture_gps;
  QTimer pre_lecture;
  QTimer timer_journal;
  QTimer Timer1;
  QTimer Timer4;
  QTimer timer_repetiteur;

  // Starts the logbook timer with "freq_journal" minutes.
  void demarrer_journal(int freq_journal);
  // A new logbook period, counted from now when the timer runs.
  void regler_journal(int freq_journal);
  // Mouse wheel over a chart pane; ignored while the 1.2 s lock holds.
  void molette(bool vers_bas);
  int tag_molette() const { return tag4_; }
  // Consumes the chart mouse-move permit given by Timer1.
  bool prendre_permis_souris();

 public slots:
  void tick_lecture_gps();
  void tick_pre_lecture();
  void cycle_affichage();
  void tick_journal();
  void tick_timer1();
  void tick_timer4();
  void tick_repetiteur();

 private:
  // Runs a step; an exception ends the cycle (the timer stays off).
  bool proteger(const std::function<void()>& etape);

  Mode mode_;
  ActionsSession& actions_;
  int freq_journal_ = 15;
  int tag4_ = 0;
  bool permis_souris_ = false;
};

}  // namespace corvel::alvo::session
