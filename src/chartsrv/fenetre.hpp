#pragma once
// The server's frame window `CMainFrame` and its client view, which shows the
// last frame drawn. Requests never depend on the windowing system painting:
// a drawing request is run by a queued paint step of the frame.
#include <QWidget>

#include "chartsrv/serveur.hpp"
#include "platform/bus_message.hpp"

namespace corvel::chartsrv {

class VueCarte : public QWidget {
 public:
  VueCarte(const ServeurCarte& serveur, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  const ServeurCarte& serveur_;
};

class CMainFrame : public QWidget {
 public:
  explicit CMainFrame(ServeurCarte& serveur);

  // Start-up: placement from the mailbox, title, shown, first paint queued.
  void demarrer();
  // A bus message to the server's title; returns the sender's result.
  std::int64_t message(const platform::BusMessage& m);

 private:
  void peindre_plus_tard();

  ServeurCarte& serveur_;
  VueCarte* vue_;
  bool peinture_prevue_ = false;
};

}  // namespace corvel::chartsrv
