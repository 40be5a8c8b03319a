#include "alvo/session/boucle.hpp"

#include <exception>

namespace corvel::alvo::session {

BoucleSession::BoucleSession(Mode mode, ActionsSession& actions, QObject* parent)
    : QObject(parent), mode_(mode), actions_(actions) {
  timer_lecture_gps.setInterval(kIntervalleGps);
  pre_lecture.setInterval(kIntervallePreLecture);
  Timer1.setInterval(150);
  Timer4.setInterval(300);
  timer_repetiteur.setInterval(1000);
  connect(&timer_lecture_gps, &QTimer::timeout, this, &BoucleSession::tick_lecture_gps);
  connect(&pre_lecture, &QTimer::timeout, this, &BoucleSession::tick_pre_lecture);
  connect(&timer_journal, &QTimer::timeout, this, &BoucleSession::tick_journal);
  connect(&Timer1, &QTimer::timeout, this, &BoucleSession::tick_timer1);
  connect(&Timer4, &QTimer::timeout, this, &BoucleSession::tick_timer4);
  connect(&timer_repetiteur, &QTimer::timeout, this, &BoucleSession::tick_repetiteur);
  Timer1.start();
}

bool BoucleSession::proteger(const std::function<void()>& etape) {
  try {
    etape();
    return true;
  } catch (const std::exception& e) {
    actions_.erreur_cycle(e.what());
  } catch (...) {
    actions_.erreur_cycle("erreur inconnue");
  }
  return false;
}

void BoucleSession::tick_lecture_gps() {
  timer_lecture_gps.stop();
  if (actions_.simulation_active()) {
    if (proteger([&] { actions_.pas_simule(); })) cycle_affichage();
  } else if (mode_ == Mode::Flotte) {
    if (proteger([&] { actions_.position_flotte(); })) cycle_affichage();
  } else {
    proteger([&] { actions_.demander_lecture(); });
    pre_lecture.start();
  }
}

void BoucleSession::tick_pre_lecture() {
  pre_lecture.stop();
  if (proteger([&] { actions_.lire_instruments(); })) cycle_affichage();
}

void BoucleSession::cycle_affichage() {
  if (!proteger([&] { actions_.actualiser(); })) return;
  if (mode_ != Mode::Flotte) timer_lecture_gps.start();
}

void BoucleSession::demarrer_journal(int freq_journal) {
  freq_journal_ = freq_journal;
  timer_journal.start(freq_journal_ * 60000);
}

void BoucleSession::regler_journal(int freq_journal) {
  freq_journal_ = freq_journal;
  timer_journal.setInterval(freq_journal_ * 60000);
}

void BoucleSession::tick_journal() {
  timer_journal.setInterval(freq_journal_ * 60000);
  if (mode_ == Mode::Normal) proteger([&] { actions_.journal_auto(); });
}

void BoucleSession::tick_timer1() { permis_souris_ = true; }

bool BoucleSession::prendre_permis_souris() {
  const bool p = permis_souris_;
  permis_souris_ = false;
  return p;
}

void BoucleSession::molette(bool vers_bas) {
  if (tag4_ == 3) return;
  tag4_ = vers_bas ? 1 : 2;
  Timer4.start();
}

void BoucleSession::tick_timer4() {
  Timer4.stop();
  if (tag4_ == 3) {
    tag4_ = 0;
    Timer4.setInterval(300);
    return;
  }
  if (tag4_ == 1 || tag4_ == 2) proteger([&] { actions_.zoom_molette(tag4_ == 2); });
  Timer4.setInterval(kVerrouMolette);
  tag4_ = 3;
  Timer4.start();
}

void BoucleSession::tick_repetiteur() {
  timer_repetiteur.stop();
  proteger([&] { actions_.annoncer_navire_repetiteurs(); });
}

}  // namespace corvel::alvo::session
