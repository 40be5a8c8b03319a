/*
 * Drives the chart server through mailbox fields in the registry: a request writes its code, type,
 * position and a cleared return field, then a synchronous close message tells the server to read
 * it. While Timer1 polls the return field every 5 ms, further requests wait in file_, and each
 * answer runs its entry of reponses_ before the next queued request goes. Timer2 places the
 * server's window once after a drawing request and then arms the watchdog, whose expiry redraws. A
 * missing server is started again, until three starts pass without an answer. A captured frame is
 * kept only when its embedded number matches the one the server wrote.
 */
#include "alvo/chartlink/vue_vectorielle.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "platform/bus_client.hpp"
#include "platform/bus_runtime.hpp"
#include "shared/contrats/serveur_carte.hpp"
#include "shared/rounding.hpp"

namespace corvel::alvo::chartlink {

namespace sc = contrats::serveur_carte;

namespace {

std::string centmillioniemes(double degres) {
  // Degrees to hundred-thousandths, rounded half to even: 43.123456 gives 4312346.
  const auto v = shared::round_half_even_int(degres * 100000.0);
  return std::to_string(v == 0 ? 0 : v);  // -0.000004 is "0", not "-0"
}

int entier(const std::string& t) {
  try {
    // Unparsable or out-of-range text reads as 0.
    return std::stoi(t);
  } catch (const std::exception&) {
    return 0;
  }
}

}  // namespace

TVueVectorielle::TVueVectorielle(LiensVue liens, QObject* parent) : QObject(parent), liens_(std::move(liens)) {
  setObjectName("TVueVectorielle");
  timer1_.setObjectName("Timer1");
  timer2_.setObjectName("Timer2");
  chien_.setObjectName("chien_de_garde");
  timer1_.setInterval(kPeriodeMs);
  timer2_.setInterval(kPeriodeMs);
  chien_.setInterval(kChienDeGardeMs);
  chien_.setSingleShot(true);
  connect(&timer1_, &QTimer::timeout, this, [this] { Timer1Timer(); });
  connect(&timer2_, &QTimer::timeout, this, [this] { Timer2Timer(); });
  connect(&chien_, &QTimer::timeout, this, [this] { chien_de_gardeTimer(); });
  // Only an empty launcher is replaced, by one starting chartsrv.exe in the shared folder.
  if (!liens_.lancer) {
    const auto dossier = liens_.dossier;
    liens_.lancer = [dossier] { return platform::start_program("chartsrv.exe", dossier); };
  }
  // Answers 2 and 3: take the frame, hide the server, stop polling, then ask for request 10 around
  // the ship; polling is stopped first, so that request goes straight out instead of queueing.
  auto dessine = [this] {
    if (crochets.masquer_marqueur) crochets.masquer_marqueur();
    capturer_image();
    cacher_serveur();
    desactiver_timer1();
    envoyer_requete("10", "3", true, liens_.navire());
  };
  reponses_ = {
      [] {},
      [this] {  // ready: place, size, then draw around the ship
        demarrages_ = 0;
        placer_serveur();
        ecrire(sc::kCx, std::to_string(image_bornes_.width()));
        ecrire(sc::kCy, std::to_string(image_bornes_.height()));
        cacher_serveur();
        desactiver_timer1();
        envoyer_requete("4", "2", true, liens_.navire());
      },
      dessine,
      dessine,
      [this] {
        if (crochets.coins) crochets.coins();
        desactiver_timer1();
      },
      [this] {
        if (crochets.information) crochets.information();
        desactiver_timer1();
      },
      [this] {
        if (crochets.ports) crochets.ports();
        desactiver_timer1();
      },
      [this] {
        desactiver_timer1();
        if (crochets.restriction) crochets.restriction(true);
      },
      [this] {
        desactiver_timer1();
        if (crochets.restriction) crochets.restriction(false);
      },
      [this] {
        if (crochets.profondeur) crochets.profondeur();
        desactiver_timer1();
      },
      [this] {
        // Answer 10 reads only the first line of the tide file; a missing file reads as empty.
        std::ifstream in(liens_.dossier / sc::kFichierMaree);
        std::string ligne;
        std::getline(in, ligne);
        if (!ligne.empty() && ligne.back() == '\r') ligne.pop_back();
        // Polling ends in both cases: an empty file is an answer too.
        desactiver_timer1();
        if (!ligne.empty()) {
          if (crochets.maree) crochets.maree(ligne);
        } else if (crochets.sans_maree) {
          crochets.sans_maree();
        }
      },
      [this] {
        // Answer 11 takes the frame, then asks for request 3 at the active waypoint, if the hook
        // gives one.
        capturer_image();
        cacher_serveur();
        desactiver_timer1();
        if (crochets.waypoint_actif)
          if (const auto wp = crochets.waypoint_actif()) envoyer_requete("3", "3", true, *wp);
      },
      [this] {
        if (crochets.marqueur) crochets.marqueur();
        desactiver_timer1();
      },
  };
}

bool TVueVectorielle::serveur_present() const { return platform::find_window(sc::kTitre); }

void TVueVectorielle::ecrire(std::string_view nom, const std::string& valeur) {
  liens_.registre->write_string(sc::kCle, sc::kSection, nom, valeur);
}

void TVueVectorielle::activer_timer1() {
  depuis_requete_.start();
  timer1_.start();
}

void TVueVectorielle::envoyer_requete(const std::string& code, const std::string& type, bool poll,
                                      const t_position& position) {
  // Start requests (code 1) and close requests skip the queue.
  if (timer1_.isActive() && code != "1" && type != sc::kTypeFermer) {
    // Written now it would replace the pending request before the server
    // read it. The same request asked twice waits once, at its latest.
    const auto meme = std::find_if(file_.begin(), file_.end(), [&](const Requete& r) { return r.code == code; });
    if (meme != file_.end()) file_.erase(meme);
    file_.push_back({code, type, poll, position});
    return;
  }
  envoyer(code, type, poll, position);
}

void TVueVectorielle::envoyer_suivante() {
  // Requests that expect no answer do not hold the next one back.
  while (!file_.empty() && !timer1_.isActive()) {
    const Requete r = file_.front();
    file_.pop_front();
    envoyer(r.code, r.type, r.poll, r.position);
  }
}

void TVueVectorielle::envoyer(const std::string& code, const std::string& type, bool poll, const t_position& position) {
  if (crochets.requete) crochets.requete(code);
  // Only a start request is written when no server window exists.
  if (serveur_present() || code == "1") {
    ecrire(sc::kCode, code);
    ecrire(sc::kType, type);
    // The return field is cleared so that an older answer is not read as this one's.
    ecrire(sc::kRetour, "0");
    ecrire(sc::kLatitude, centmillioniemes(position.latitude));
    ecrire(sc::kLongitude, centmillioniemes(position.longitude));
    if (code == "7") {
      const double cog = liens_.route_fond ? liens_.route_fond() : 0.0;
      // The course is written as 360 minus COG: a COG of 90 gives 270.
      ecrire(sc::kRoute, std::to_string(shared::round_half_even_int(360.0 - cog)));
    }
    // Sent, not posted: a read message handled after a later close request
    // is written would be taken for a request (bounded wait).
    if (code > "1") platform::send_message(sc::kTitre, platform::WM_CLOSE, 0, 0, std::chrono::milliseconds(kEnvoiMs));
    if (poll) activer_timer1();
    if (type == sc::kTypeDessiner) timer2_.start();
    return;
  }
  // With no server, a request other than a start becomes a redraw of the ship view, which starts
  // the server.
  if (type != "1" && code != "1") afficher_vue_navire();
}

void TVueVectorielle::afficher_vue_navire() {
  const QRect b = liens_.bornes_image ? liens_.bornes_image() : image_bornes_;
  afficher_vue(b.left(), b.top(), liens_.navire(), b.height(), b.width());
}

void TVueVectorielle::afficher_vue(int gauche, int haut, const t_position& position, int hauteur, int largeur) {
  // Bounds are kept even when the server is absent, so answer 1 sizes it to the last requested
  // image.
  image_bornes_ = QRect(gauche, haut, largeur, hauteur);
  if (!serveur_present()) {
    if (abandon_) return;
    // After three starts with no answer in between, the next call stops the queue and all three
    // timers; later calls return at once.
    if (demarrages_ >= kDemarragesMax) {
      // A server that never answers is not started again and again.
      abandon_ = true;
      file_.clear();
      timer1_.stop();
      timer2_.stop();
      chien_.stop();
      if (crochets.signaler) crochets.signaler("Le serveur de cartes vectorielles ne démarre pas");
      return;
    }
    // Code 1 is written straight to the mailbox without a server and without polling of its own;
    // Timer1 starts below, after the launch.
    envoyer_requete("1", "1", false, liens_.navire());
    ++demarrages_;
    liens_.lancer();
    activer_timer1();
    // A start that does not answer is tried again by the watchdog.
    if (!chien_.isActive()) chien_.start();
    return;
  }
  placer_serveur();
  ecrire(sc::kCx, std::to_string(largeur));
  ecrire(sc::kCy, std::to_string(hauteur));
  cacher_serveur();
  // A redraw (the view moved, or the watchdog) replaces what is pending.
  envoyer("4", "2", true, position);
}

void TVueVectorielle::placer_serveur() {
  const auto m = platform::place_message(
      {image_bornes_.left(), image_bornes_.top(), image_bornes_.width(), image_bornes_.height()});
  // Placement and show are posted, not sent, so neither waits on the server.
  platform::post_message(sc::kTitre, m.msg, m.wparam, m.lparam);
  platform::post_message(sc::kTitre, platform::kBusShow);
}

void TVueVectorielle::cacher_serveur() { platform::post_message(sc::kTitre, platform::kBusHide); }

int TVueVectorielle::lire_retour() {
  const int retour = entier(liens_.registre->read_string(sc::kCle, sc::kSection, sc::kRetour, "0"));
  // Resetting a nonzero answer keeps the next poll from running it twice.
  if (retour != 0) ecrire(sc::kRetour, "0");
  return retour;
}

void TVueVectorielle::Timer1Timer() {
  // After 10 s without an answer, polling stops and the queued requests move on.
  if (depuis_requete_.isValid() && depuis_requete_.elapsed() > kAttenteReponseMs) {
    timer1_.stop();
    envoyer_suivante();
    return;
  }
  const int retour = lire_retour();
  // 0 means no answer yet; parse failures read as 0 too.
  if (retour <= 0) return;
  demarrages_ = 0;  // any answer shows a running server
  // An answer of 13 or more runs nothing and leaves Timer1 polling until the 10 s limit.
  if (retour < static_cast<int>(reponses_.size())) reponses_[static_cast<std::size_t>(retour)]();
  // Once the answer and its own follow-up are done, the next request goes.
  envoyer_suivante();
}

void TVueVectorielle::Timer2Timer() {
  // Placed once per drawing request, then the watchdog watches.
  timer2_.stop();
  placer_serveur();
  if (!chien_.isActive()) chien_.start();
}

void TVueVectorielle::chien_de_gardeTimer() {
  chien_.stop();
  // The watchdog redraws at the pane's or chart's current bounds and centre, and afficher_vue
  // restarts a server that went away.
  const QRect b = liens_.bornes_image ? liens_.bornes_image() : image_bornes_;
  const t_position centre = liens_.centre_image ? liens_.centre_image() : liens_.navire();
  afficher_vue(b.left(), b.top(), centre, b.height(), b.width());
}

void TVueVectorielle::capturer_image() {
  // Stopping the watchdog and Timer2 first keeps them from redrawing or moving the server after
  // the capture.
  chien_.stop();
  timer2_.stop();
  if (crochets.masquer_superpositions) crochets.masquer_superpositions();
  const std::string numero = liens_.registre->read_string(sc::kCle, sc::kSection, sc::kImage, "");
  // The frame is a file in the bus runtime folder, named from the server's encoded title.
  const auto fichier = platform::bus_runtime_folder() / (platform::encode_title(sc::kTitre) + std::string(sc::kSuffixeImage));
  QImage lue(QString::fromStdString(fichier.string()));
  // Only the frame of this request: an older one is not shown as new.
  if (lue.isNull() || lue.text(QString::fromUtf8(sc::kCleNumeroImage.data(), static_cast<qsizetype>(sc::kCleNumeroImage.size()))).toStdString() != numero)
    return;
  image_ = lue;
  if (crochets.image) crochets.image(image_);
}

void TVueVectorielle::demander_fermeture() {
  if (!serveur_present()) return;
  // The close type skips the queue, so this request goes even while another answer is awaited.
  envoyer_requete(std::string(sc::kCodeFermeture), std::string(sc::kTypeFermer), false, liens_.navire());
}

}  // namespace corvel::alvo::chartlink
