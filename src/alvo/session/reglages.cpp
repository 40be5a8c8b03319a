#include "alvo/session/reglages.hpp"

#include "alvo/parametres/valeurs.hpp"
#include "platform/ini_file.hpp"
#include "platform/paths.hpp"
#include "platform/registry.hpp"

namespace corvel::alvo::session {

namespace {

using platform::kKeyCorvel;
using platform::kSectionAlvo;

int entier(const platform::Registry& r, std::string_view nom, int defaut) {
  return r.read_integer(kKeyCorvel, kSectionAlvo, nom, defaut);
}
int positif(const platform::Registry& r, std::string_view nom, int defaut) {
  const int v = entier(r, nom, defaut);
  return v <= 0 ? defaut : v;
}

}  // namespace

ReglagesRegistre lire_reglages(const platform::Registry& r, Mode mode) {
  ReglagesRegistre g;
  g.marge_droit = entier(r, "marge_droit", g.marge_droit);
  g.marge_bas = entier(r, "marge_bas", g.marge_bas);
  // A logbook period below one minute would fire the timer continuously.
  g.freq_journal = positif(r, "freq_journal", g.freq_journal);
  // Minutes become a 32-bit millisecond interval.
  if (g.freq_journal > parametres::kMaxTroisChiffres) g.freq_journal = parametres::kMaxTroisChiffres;
  g.limit_poursuite = entier(r, "limit_poursuite", g.limit_poursuite);
  g.longueur_trace = entier(r, "longueur_trace", g.longueur_trace);
  if (g.longueur_trace > 1500) g.longueur_trace = 1500;
  // The track keeps at least the last point.
  if (g.longueur_trace < 1) g.longueur_trace = 1;
  g.gps1 = mode == Mode::Flotte ? false : r.read_bool(kKeyCorvel, kSectionAlvo, "gps1", g.gps1);
  g.fron1 = r.read_bool(kKeyCorvel, kSectionAlvo, "fron1", g.fron1);
  g.layline = r.read_bool(kKeyCorvel, kSectionAlvo, "layline", g.layline);
  g.echelle = r.read_bool(kKeyCorvel, kSectionAlvo, "echelle", g.echelle);
  g.cartes_virtuelles = r.read_bool(kKeyCorvel, kSectionAlvo, "cartes_virtuelles", g.cartes_virtuelles);
  g.cercle_approche = entier(r, "cercle_approche", g.cercle_approche);
  if (g.cercle_approche > parametres::kMaxCercle) g.cercle_approche = parametres::kMaxCercle;
  if (g.cercle_approche < 0) g.cercle_approche = 0;
  g.ut_loc = r.read_string(kKeyCorvel, kSectionAlvo, "ut_loc", g.ut_loc);
  g.toploupe = positif(r, "toploupe", g.toploupe);
  g.leftloupe = positif(r, "leftloupe", g.leftloupe);
  g.widthloupe = positif(r, "widthloupe", g.widthloupe);
  g.heightloupe = positif(r, "heightloupe", g.heightloupe);
  g.remonte_lu = r.exists(kKeyCorvel, kSectionAlvo, "remonte");
  g.remonte = entier(r, "remonte", g.remonte);
  g.vent = entier(r, "vent", g.vent);
  g.vent_f = entier(r, "vent_f", g.vent_f);
  g.deltreleves = r.read_string(kKeyCorvel, kSectionAlvo, "deltreleves", g.deltreleves);
  g.vissat = r.read_string(kKeyCorvel, kSectionAlvo, "vissat", g.vissat);
  g.calques = parametres::lire_visibilites(r);
  return g;
}

void ecrire_reglages(platform::Registry& r, const ReglagesRegistre& g) {
  auto i = [&](std::string_view n, int v) { r.write_integer(kKeyCorvel, kSectionAlvo, n, v); };
  auto b = [&](std::string_view n, bool v) { r.write_bool(kKeyCorvel, kSectionAlvo, n, v); };
  auto s = [&](std::string_view n, const std::string& v) { r.write_string(kKeyCorvel, kSectionAlvo, n, v); };
  i("marge_droit", g.marge_droit);
  i("marge_bas", g.marge_bas);
  i("freq_journal", g.freq_journal);
  i("freq_lecture_gps", g.freq_lecture_gps);
  i("limit_poursuite", g.limit_poursuite);
  i("longueur_trace", g.longueur_trace);
  b("gps1", g.gps1);
  b("fron1", g.fron1);
  b("layline", g.layline);
  b("echelle", g.echelle);
  b("cartes_virtuelles", g.cartes_virtuelles);
  i("cercle_approche", g.cercle_approche);
  s("ut_loc", g.ut_loc);
  i("toploupe", g.toploupe);
  i("leftloupe", g.leftloupe);
  i("widthloupe", g.widthloupe);
  i("heightloupe", g.heightloupe);
  i("remonte", g.remonte);
  i("vent", g.vent);
  i("vent_f", g.vent_f);
  s("deltreleves", g.deltreleves);
  s("vissat", g.vissat);
  s("declinaison", g.declinaison);
  parametres::ecrire_visibilites(r, g.calques);
}

std::filesystem::path fichier_sponsor(const std::filesystem::path& dossier) {
  return platform::resolve_path(dossier, "sponsor.ini");
}

ReglagesSponsor lire_sponsor(const std::filesystem::path& dossier, int largeur_ecran) {
  ReglagesSponsor s;
  s.position = (largeur_ecran - 60) / 2;
  const auto f = fichier_sponsor(dossier);
  s.present = std::filesystem::is_regular_file(f);
  if (!s.present) return s;
  platform::IniFile ini(f);
  ini.write_string("Journal", "Releves", (dossier / "bd" / "Releves.db").string());
  s.page = ini.read_string("Sponsor", "Page", "");
  s.ports = ini.read_string("Sponsor", "Ports", "");
  s.meteo = ini.read_string("Sponsor", "Meteo", "");
  s.alvo = ini.read_string("Sponsor", "Alvo", "");
  s.caption = ini.read_string("Sponsor", "Caption", s.caption);
  s.nbr_fenetres = ini.read_integer("Sponsor", "Nbrfenetres", s.nbr_fenetres);
  s.position = ini.read_integer("Sponsor", "Position", s.position);
  s.pilote = ini.read_integer("Configuration", "Pilote", s.pilote);
  s.infomaree = ini.read_string("Chartsrv", "Infomaree", s.infomaree);
  return s;
}

std::string legende(const ReglagesSponsor& s, Mode mode) {
  return s.caption + (mode == Mode::Flotte ? " POSTE DE CONTROLE" : " TRACEUR");
}

std::string nom_navire_sponsor(const std::filesystem::path& dossier) {
  return platform::IniFile(fichier_sponsor(dossier)).read_string("Journal", "nom", "Sans nom");
}

void ecrire_sponsor_fermeture(const std::filesystem::path& dossier, const ReglagesSponsor& s) {
  platform::IniFile ini(fichier_sponsor(dossier));
  ini.write_integer("Sponsor", "Position", s.position);
  ini.write_integer("Sponsor", "Nbrfenetres", s.nbr_fenetres);
  ini.write_integer("Configuration", "Pilote", s.pilote);
}

}  // namespace corvel::alvo::session
