#pragma once
// Tdeftrace "Intervalle des traces": the start and end of the history track.
// Clicking a value widens the dialog to its calendar, month and hour, which
// rewrite the selected value; "Valider" takes both texts back.
#include <QDialog>
#include <QTimer>

#include <functional>

#include "alvo/track/intervalle.hpp"

class QCalendarWidget;
class QLabel;
class QPushButton;
class QScrollBar;

namespace corvel::alvo::track::ui {

class Tdeftrace : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kLargeurFermee = 241;
  static constexpr int kLargeurOuverte = 470;

  explicit Tdeftrace(QWidget* parent = nullptr);

  // Shows the dialog on the interval, narrow, "Valider" hidden.
  void ouvrir(const Intervalle& intervalle);

  // The texts, as the user sees them.
  QLabel* Label_debut;
  QLabel* Label_fin;
  QPushButton* Debut;  // the start value, clicked to edit it
  QPushButton* Fin;
  QPushButton* Valider;
  QCalendarWidget* Calendrier;
  QLabel* Mois;
  QPushButton* Mois_moins;
  QPushButton* Mois_plus;
  QScrollBar* Heure;
  QLabel* Label_heure;
  QPushButton* Toute_la_trace;
  QTimer timer_largeur;  // 5 pixels every 5 ms

  // The interval validated; the dialog then closes.
  std::function<void(const Intervalle&)> valide;
  // Run whenever the dialog closes: the views are redrawn.
  std::function<void()> ferme;

  // Edits the start (true) or the end (false), as a click on its value does.
  void selectionner(bool debut);
  bool selection_debut() const { return selection_ == 1; }
  bool selection_fin() const { return selection_ == 2; }

 protected:
  void done(int r) override;

 private:
  void elargir();
  void afficher_selection();
  void ecrire_selection(const std::optional<shared::DateTime>& d);
  std::optional<shared::DateTime> valeur_selectionnee() const;
  void depuis_calendrier();
  void valider();

  int selection_ = 0;  // 0 none, 1 start, 2 end
  bool mise_a_jour_ = false;
};

}  // namespace corvel::alvo::track::ui
