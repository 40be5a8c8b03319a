#pragma once
// What the main loop and the session's own messages ask of the session. The
// session (and the test doubles) implement these; each does nothing by
// default. Messages owned by a feature are registered by its module.
#include <cstdint>
#include <string>

namespace corvel::alvo::session {

class ActionsSession {
 public:
  virtual ~ActionsSession() = default;

  // ---- position cycle ----
  virtual bool simulation_active() const { return false; }
  virtual void pas_simule() {}
  virtual void position_flotte() {}   // ship position from its mark
  virtual void demander_lecture() {}  // post 1127 to "Centrale"
  virtual void lire_instruments() {}  // decode "nmea.txt"
  virtual void actualiser() {}        // own ship update and redraws
  virtual void journal_auto() {}
  virtual void zoom_molette(bool zoom_avant) { (void)zoom_avant; }
  virtual void annoncer_navire_repetiteurs() {}  // post 1128 to "Repetiteurs"
  // A cycle stopped on an error; the next 1131 starts a new one.
  virtual void erreur_cycle(const std::string& message) { (void)message; }

  // ---- messages ----
  virtual void disposition(int largeur, bool lancer_vevizode) { (void)largeur, (void)lancer_vevizode; }  // 1124
  virtual void ouvrir_ports() {}                                                                      // 1126
  virtual void changement_navire() {}                                                                 // 1128
  virtual void redessiner() {}                                                                        // 1129
  virtual void appel_navire() {}                                                                      // 1130
  virtual void afficher_delai_lecture(int secondes) { (void)secondes; }                               // 1131
  virtual void redessiner_grib() {}                                                                   // 1324
  virtual void releve() {}                                                                            // 1326, fleet
  virtual void supprimer_texte_gsm() {}                                                               // 1326, normal
};

}  // namespace corvel::alvo::session
