#pragma once
// The session's settings: registry values of "Software\Corvel" / "ALVO" with
// their defaults and bounds, and the keys of sponsor.ini.
#include <filesystem>
#include <string>

#include "alvo/parametres/calques.hpp"
#include "alvo/session/demarrage.hpp"

namespace corvel::platform {
class Registry;
}

namespace corvel::alvo::session {

struct ReglagesRegistre {
  int marge_droit = 1;
  int marge_bas = 24;
  int freq_journal = 15;  // minutes, 1 to 999
  int freq_lecture_gps = 60;  // GPS cycle timeout, seconds; written, never read back
  int limit_poursuite = 100;
  int longueur_trace = 500;  // 1 to 1500
  bool gps1 = false;         // always false in fleet mode
  bool fron1 = true;
  bool layline = false;
  bool echelle = true;
  bool cartes_virtuelles = true;
  int cercle_approche = 20;
  std::string ut_loc = "1";
  int toploupe = 150, leftloupe = 50;  // a value <= 0 gives the default
  int widthloupe = 250, heightloupe = 250;
  int remonte = 45;
  bool remonte_lu = false;
  int vent = 0, vent_f = 0;
  std::string deltreleves = "0,50";
  std::string vissat = "0";
  std::string declinaison = "000.0 W";  // the settings window's text; written, never read back
  parametres::Visibilites calques;      // "Acalque1" … "Acalque10"
};

ReglagesRegistre lire_reglages(const platform::Registry& registre, Mode mode);
void ecrire_reglages(platform::Registry& registre, const ReglagesRegistre& r);

struct ReglagesSponsor {
  bool present = false;  // the file existed at start
  std::string caption = "alvo_v10";
  int nbr_fenetres = 1;
  int position = 0;  // pane divider
  int pilote = 0;
  std::string page, ports, meteo, alvo;
  std::string infomaree = "ZAHZZDNH";
};

// Reads sponsor.ini (defaults when it is missing; the divider's default is
// (screen width - 60) / 2) and, when it exists, writes "Journal"/"Releves".
ReglagesSponsor lire_sponsor(const std::filesystem::path& dossier_donnees, int largeur_ecran);

// The caption of the main window: "Caption" and the mode suffix.
std::string legende(const ReglagesSponsor& s, Mode mode);

// The ship name of "Journal"/"nom" ("Sans nom" by default).
std::string nom_navire_sponsor(const std::filesystem::path& dossier_donnees);

// What the close writes: divider, pane count and autopilot setting. Creates
// the file when it was missing.
void ecrire_sponsor_fermeture(const std::filesystem::path& dossier_donnees, const ReglagesSponsor& s);

std::filesystem::path fichier_sponsor(const std::filesystem::path& dossier_donnees);

}  // namespace corvel::alvo::session
