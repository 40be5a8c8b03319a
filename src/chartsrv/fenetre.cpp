/*
 * Shows the server's frames and routes bus messages to it. VueCarte paints the server's last
 * image. CMainFrame places and starts the window and answers each bus message. Drawing is never
 * done inside a message: peindre_plus_tard queues one zero-delay step that runs serveur_.peindre
 * and then repaints the view. The peinture_prevue_ flag merges repeated requests into that single
 * step.
 */
#include "chartsrv/fenetre.hpp"

#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include "shared/contrats/serveur_carte.hpp"

namespace corvel::chartsrv {

namespace sc = contrats::serveur_carte;

VueCarte::VueCarte(const ServeurCarte& serveur, QWidget* parent) : QWidget(parent), serveur_(serveur) {
  setObjectName("VueCarte");
}

void VueCarte::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().window());
  // The image is drawn at its own size from the top-left corner, and the window colour fills the
  // rest.
  if (!serveur_.derniere_image().isNull()) p.drawImage(0, 0, serveur_.derniere_image());
}

CMainFrame::CMainFrame(ServeurCarte& serveur) : serveur_(serveur), vue_(new VueCarte(serveur, this)) {
  setObjectName("CMainFrame");
  auto* disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(0, 0, 0, 0);
  disposition->addWidget(vue_);
}

void CMainFrame::demarrer() {
  const Placement p = serveur_.placement_initiale();
  setWindowTitle(QString::fromUtf8(sc::kTitre.data(), static_cast<qsizetype>(sc::kTitre.size())));
  // The floor of 1 guards against a zero or negative size stored in the registry.
  setGeometry(p.gauche, p.haut, std::max(1, p.largeur), std::max(1, p.hauteur));
  show();
  peindre_plus_tard();
}

void CMainFrame::peindre_plus_tard() {
  // A paint step is already queued, and it will read whatever request is current when it runs.
  if (peinture_prevue_) return;
  peinture_prevue_ = true;
  QTimer::singleShot(0, this, [this] {
    // The flag is cleared before the work, so a request arriving during peindre queues a fresh
    // step.
    peinture_prevue_ = false;
    serveur_.peindre();
    vue_->update();
  });
}

std::int64_t CMainFrame::message(const platform::BusMessage& m) {
  switch (m.msg) {
    case platform::WM_CLOSE:
      // The close message also carries requests: the server reads "Type" to decide which of the
      // three cases applies.
      switch (serveur_.recevoir_fermeture()) {
        case ServeurCarte::Livraison::fermer: {
          // The same rectangle the start-up places, so that it comes back unchanged.
          const QRect r = geometry();
          serveur_.enregistrer_placement({r.left(), r.top(), r.width(), r.height()});
          close();
          QApplication::quit();
          return 1;
        }
        case ServeurCarte::Livraison::montrer:
          // Acknowledged at once; the drawing follows.
          showNormal();
          peindre_plus_tard();
          return 1;
        case ServeurCarte::Livraison::repondu: return 1;
      }
      // This is reached only for a value outside the three enumerators.
      return 1;
    case platform::kBusShow: show(); return 1;
    case platform::kBusHide: hide(); return 1;
    case platform::kBusMinimise: showMinimized(); return 1;
    case platform::kBusRestore: showNormal(); return 1;
    case platform::kBusPlace: {
      const auto p = platform::unpack_place(m);
      // A non-positive size is refused with 0, and the geometry is left unchanged.
      if (p.width <= 0 || p.height <= 0) return 0;
      setGeometry(p.x, p.y, p.width, p.height);
      return 1;
    }
    // Unknown messages answer 0.
    default: return 0;
  }
}

}  // namespace corvel::chartsrv
