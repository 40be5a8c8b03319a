#pragma once
// `TVueVectorielle`: alvo_exe's side of the chart server protocol. It writes
// requests to the mailbox, signals them with the close message, polls the
// answer, keeps the server's window over the chart image while a drawing is
// pending, takes the published frame, restarts a server that went away, and
// hands each answer to the hooks the vector view fills. Never shown.
#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QRect>
#include <QTimer>
#include <array>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/qt/process_start.hpp"
#include "platform/registry.hpp"
#include "shared/contrats/position.hpp"

namespace corvel::alvo::chartlink {

using contrats::t_position;

struct LiensVue {
  platform::Registry* registre = nullptr;
  std::filesystem::path dossier;                    // working folder shared with the server
  std::function<t_position()> navire;               // own ship's position
  std::function<double()> route_fond;               // own ship's course over ground, degrees
  std::function<QRect()> bornes_image;              // the main window's chart image
  std::function<t_position()> centre_image;         // position at the image's centre
  std::function<platform::StartResult()> lancer;    // starts the server; default: "chartsrv.exe"
};

// What the vector view does with the answers (each may stay empty).
struct Crochets {
  std::function<void()> masquer_marqueur;                 // 2, 3: hide the perspective marker
  std::function<void()> masquer_superpositions;           // before a capture
  std::function<void(const QImage&)> image;               // the captured frame
  std::function<void()> coins;                            // 4
  std::function<void()> information;                      // 5
  std::function<void()> ports;                            // 6
  std::function<void(bool zone)> restriction;             // 7 (true), 8
  std::function<void()> profondeur;                       // 9
  std::function<void(const std::string& premiere_ligne)> maree;  // 10 with a prediction
  std::function<void()> sans_maree;                       // 10, empty "maree.txt"
  std::function<std::optional<t_position>()> waypoint_actif;     // 11: then request 3
  std::function<void()> marqueur;                         // 12
  std::function<void(const std::string&)> signaler;       // a fault, said once
  std::function<void(const std::string& code)> requete;  // every request, before it goes
};

class TVueVectorielle : public QObject {
 public:
  static constexpr int kEnvoiMs = 2000;            // bound of the synchronous send
  static constexpr int kPeriodeMs = 5;
  static constexpr int kChienDeGardeMs = 3000;
  static constexpr int kAttenteReponseMs = 10000;  // an unanswered request stops polling
  static constexpr int kDemarragesMax = 3;         // failed starts before giving up

  explicit TVueVectorielle(LiensVue liens, QObject* parent = nullptr);

  // A request made while another awaits its answer waits its turn (the
  // mailbox holds one request); closes and starts go at once.
  void envoyer_requete(const std::string& code, const std::string& type, bool poll, const t_position& position);
  std::size_t requetes_en_attente() const { return file_.size(); }
  void afficher_vue(int gauche, int haut, const t_position& position, int hauteur, int largeur);
  int lire_retour();
  void capturer_image();
  // The close request of the main window's close: only to a running server.
  void demander_fermeture();

  bool serveur_present() const;
  const QImage& image() const { return image_; }
  bool abandonne() const { return abandon_; }
  int demarrages() const { return demarrages_; }
  QTimer& Timer1() { return timer1_; }
  QTimer& Timer2() { return timer2_; }
  QTimer& chien_de_garde() { return chien_; }

  Crochets crochets;

 private:
  void Timer1Timer();
  void Timer2Timer();
  void chien_de_gardeTimer();
  void repondre(int retour);
  void placer_serveur();
  void cacher_serveur();
  void ecrire(std::string_view nom, const std::string& valeur);
  void activer_timer1();
  void desactiver_timer1() { timer1_.stop(); }
  void afficher_vue_navire();
  void envoyer(const std::string& code, const std::string& type, bool poll, const t_position& position);
  void envoyer_suivante();

  struct Requete {
    std::string code, type;
    bool poll;
    t_position position;
  };

  LiensVue liens_;
  QTimer timer1_, timer2_, chien_;
  QElapsedTimer depuis_requete_;
  QRect image_bornes_;
  QImage image_;
  int demarrages_ = 0;  // starts without an answer "1"
  bool abandon_ = false;
  std::array<std::function<void()>, 13> reponses_;
  std::deque<Requete> file_;
};

}  // namespace corvel::alvo::chartlink
