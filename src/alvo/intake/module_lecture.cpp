#include "alvo/intake/module_lecture.hpp"

#include <QCheckBox>

#include "alvo/intake/decodeur.hpp"
#include "alvo/intake/regles.hpp"
#include "alvo/intake/schemas.hpp"
#include "alvo/intake/tampon.hpp"
#include "alvo/noyau/fenetre_tx25.hpp"
#include "alvo/noyau/registre.hpp"
#include "alvo/ownship/navire.hpp"
#include "platform/bus_client.hpp"
#include "platform/qt/process_start.hpp"
#include "shared/contrats/nmea_txt.hpp"

namespace corvel::alvo::intake {

namespace {
constexpr std::string_view kCommandeCentrale = "Centrale 71402563";
}

ModuleLecture::ModuleLecture(Contexte& c, bool& gps1) : c_(c), gps1_(gps1) {
  activation_.setInterval(250);
  QObject::connect(&activation_, &QTimer::timeout, [this] { essai_activation(); });
  QObject::connect(c_.fenetre.GPS1, &QCheckBox::toggled, [this](bool on) { basculer(on); });
}

void ModuleLecture::basculer(bool on) {
  gps1_ = on;
  if (on) {
    activer_liaisons();
    return;
  }
  Contexte::poster(contrats::kTitreCentrale, contrats::vers_centrale::kLibererPorts);
  voyant_fix_.eteindre();
  c_.fenetre.Image52->hide();
  c_.fenetre.Image3->hide();
}

void ModuleLecture::activer_liaisons() {
  if (!platform::find_window(contrats::kTitreCentrale)) platform::start_program(kCommandeCentrale, c_.dossier);
  essais_ = 0;
  activation_.start();
}

void ModuleLecture::essai_activation() {
  // A short wait per try: a centrale that hangs must not freeze the chart;
  // the message still reaches it, and the next try asks again.
  const bool faite = platform::send_message(contrats::kTitreCentrale, contrats::vers_centrale::kActiverPorts, 0, 0,
                                            kAttenteActivation)
                         .value_or(0) == 1;
  if (faite || ++essais_ >= kEssaisActivation || !gps1_) activation_.stop();
}

std::vector<TableInstallation> ModuleLecture::tables() { return {{"centrale.db", schema_centrale}, {"i_centrale.db", schema_i_centrale}}; }

void ModuleLecture::enregistrer(Registre& r) {
  // With the intake off nothing is asked of centrale, nothing is decoded, and
  // no instrument value of an earlier cycle is written again.
  r.pas(EtapeCycle::Demande, "nmea.txt demandé", [this](EtatCycle&) {
    if (gps1_) Contexte::poster(contrats::kTitreCentrale, contrats::vers_centrale::kEcrireNmea);
  });
  r.pas(EtapeCycle::Lecture, "nmea.txt lu", [this](EtatCycle& e) {
    voyant_fix_.cycle();
    e.intake_active = gps1_;
    if (!e.intake_active) return;
    e.lecture = lire_et_supprimer(c_.chemin(contrats::kFichierNmea));
    resultat_.effacer_drapeaux();
    if (donnees_presentes(e.lecture.tampon.longueur())) c_.fenetre.Image3->show();
  });
  r.pas(EtapeCycle::Decodage, "règles", [this](EtatCycle& e) {
    if (e.intake_active && e.lecture.present) decoder(e.lecture.tampon, lire_regles(c_.dossier), resultat_, e.cibles);
    if (e.intake_active) {
      e.transfert = transfert(resultat_);
      e.colonnes = colonnes_recues(lire_colonnes(c_.dossier), resultat_);
      if (e.transfert.position) voyant_fix_.fix();
    }
    e.fix = voyant_fix_.allume();
    c_.fenetre.Image52->setVisible(e.fix);
  });
  r.demarrage([this] {
    c_.fenetre.GPS1->blockSignals(true);
    c_.fenetre.GPS1->setChecked(gps1_);
    c_.fenetre.GPS1->blockSignals(false);
    // Intake on from the last session: the ports are opened as a tick would.
    if (gps1_ && c_.mode == Mode::Normal) activer_liaisons();
    if (c_.mode == Mode::Flotte) {
      c_.fenetre.GPS1->setChecked(false);
      c_.fenetre.GPS1->hide();
      c_.fenetre.Label_gps->hide();
    }
  });
}

}  // namespace corvel::alvo::intake
