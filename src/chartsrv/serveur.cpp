/*
 * Runs the mailbox's requests against the chart engine. On the paint path, peindre reads the
 * parameters, starts the engine the first time, and runs the pending request with drawing. On the
 * close path, recevoir_fermeture reports "end" or "show", or runs the request without drawing.
 * executer_requete consumes "Code", sizes the region and dispatches. It writes "Retour" last, so
 * answer files and frames already exist when the client sees it. redessiner copies the engine's
 * level back to the mailbox and publishes a frame only during a drawing request.
 */
#include "chartsrv/serveur.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "chartsrv/entier_en_tete.hpp"
#include "chartsrv/fichiers_reponse.hpp"
#include "chartsrv/texte_maree.hpp"
#include "chartsrv/texte_objets.hpp"
#include "shared/contrats/serveur_carte.hpp"

namespace corvel::chartsrv {

namespace sc = contrats::serveur_carte;
namespace ce = chartengine;

namespace {

std::string reel(double v) {
  char t[64];
  // "%f" keeps six decimals: 12.5 becomes "12.500000".
  std::snprintf(t, sizeof t, "%f", v);
  return t;
}

// Degrees x 100000, truncated toward zero.
std::string centmillioniemes(double degres) { return std::to_string(static_cast<long long>(degres * 100000.0)); }

// "Zoom" letters: W X Y Z for levels 0-3, A ... J for 4-13; -1 for others.
int niveau_de_lettre(const std::string& zoom) {
  if (zoom.empty()) return -1;
  const char c = zoom.front();
  // "W" gives 0 and "Z" gives 3; "A" gives 4 and "J" gives 13. Lowercase letters and any other
  // first character give -1.
  if (c >= 'W' && c <= 'Z') return c - 'W';
  if (c >= 'A' && c <= 'J') return 4 + (c - 'A');
  return -1;
}

}  // namespace

ServeurCarte::ServeurCarte(platform::Registry& registre, std::filesystem::path repertoire_travail,
                           std::filesystem::path dossier_images, std::shared_ptr<const ce::TablesS57> tables)
    : boite_(registre), travail_(std::move(repertoire_travail)), images_(std::move(dossier_images)),
      tables_(std::move(tables)) {}

Placement ServeurCarte::placement_initiale() const {
  // The native-integer defaults 100, 100, 300, 300 match those of Placement.
  return {boite_.entier_registre(sc::kDLeft, 100), boite_.entier_registre(sc::kDTop, 100),
          boite_.entier_registre(sc::kDWidth, 300), boite_.entier_registre(sc::kDHeight, 300)};
}

void ServeurCarte::enregistrer_placement(const Placement& p) {
  boite_.ecrire_entier(sc::kDLeft, p.gauche);
  boite_.ecrire_entier(sc::kDTop, p.haut);
  boite_.ecrire_entier(sc::kDWidth, p.largeur);
  boite_.ecrire_entier(sc::kDHeight, p.hauteur);
}

void ServeurCarte::peindre() {
  lire_parametres();
  // If the start fails, premiere_fois_ stays true, so every later paint tries again.
  if (premiere_fois_) demarrer_moteur();
  // Without an engine, the request stays pending in the mailbox.
  if (!initialise_) return;
  // A close written while the engine started waits for its message: read
  // here as a scale request it would be consumed and the close lost.
  if (fermeture_ecrite()) return;
  boite_.ecrire(sc::kDebug, sc::kDebugInitialise);
  executer_requete(true);
}

bool ServeurCarte::fermeture_ecrite() const {
  // Both values must match. A missing "Type" counts as a close, because the default is the close
  // value.
  return boite_.texte(sc::kType, sc::kTypeFermer) == sc::kTypeFermer &&
         boite_.texte(sc::kCode, "0") == sc::kCodeFermeture;
}

ServeurCarte::Livraison ServeurCarte::recevoir_fermeture() {
  const std::string type = boite_.texte(sc::kType, sc::kTypeFermer);
  // As in fermeture_ecrite, a missing "Type" counts as a close.
  if (type == sc::kTypeFermer) {
    // Done with: the next start must not find a close waiting.
    boite_.ecrire(sc::kCode, "0");
    return Livraison::fermer;
  }
  // The caller shows the window and queues a paint, which runs the request with drawing.
  if (type == sc::kTypeDessiner) return Livraison::montrer;
  lire_parametres();
  // A query before the first paint starts the engine too, rather than
  // running on an engine that is not there.
  if (premiere_fois_) demarrer_moteur();
  if (initialise_) executer_requete(false);
  return Livraison::repondu;
}

void ServeurCarte::demarrer_moteur() {
  boite_.ecrire(sc::kDebug, sc::kDebugPremiereFois);
  std::filesystem::path cartouche = boite_.texte_ailleurs(sc::kSectionCle, sc::kCheminCartouche, sc::kCheminCartoucheDefaut);
  // A relative path is resolved against the working directory that answers are written to.
  if (cartouche.is_relative()) cartouche = travail_ / cartouche;
  // Read and handed over; the engine gives it no effect.
  const int priorite = static_cast<int>(
      entier_en_tete(boite_.texte_ailleurs(sc::kSectionAutres, sc::kPrioriteCartouche, "0")));
  auto moteur = std::make_unique<ce::Moteur>(tables_);
  moteur->regler_priorite(priorite);
  moteur->regler_dossier(cartouche);
  // A non-zero result is a failure. The engine is dropped, and both flags keep their values, so
  // the start is retried.
  if (moteur->initialiser() != 0) {
    boite_.ecrire(sc::kDebug, sc::kDebugEchecInit);
    return;
  }
  charger_stations(*moteur);
  // Stations are loaded before the engine becomes visible through moteur_.
  moteur_ = std::move(moteur);
  premiere_fois_ = false;
  initialise_ = true;
  // These two calls must come after moteur_ is set, because each returns early when there is no
  // engine.
  appliquer_reglages();
  appliquer_couches();
}

void ServeurCarte::lire_parametres() {
  niveau_ = boite_.entier(sc::kLevel, "0");
  pas_zoom_ = boite_.entier(sc::kZoomStep, "0");
  heures_courant_ = boite_.entier(sc::kStream, "0");
  objets_ = boite_.entier(sc::kObjets, "7");
  // The mailbox holds degrees times 100000, so "4512345" becomes 45.12345°.
  latitude_ = boite_.entier(sc::kLatitude, "0") / 100000.0;
  longitude_ = boite_.entier(sc::kLongitude, "0") / 100000.0;
  maison_ = ce::degres_vers_mercator(latitude_, longitude_);
  // The route is truncated to 16 bits before being stored as an int.
  route_ = static_cast<std::int16_t>(boite_.entier(sc::kRoute, "0"));
  annee_maree_ = boite_.entier(sc::kMaryear, "2000");
  mois_maree_ = boite_.entier(sc::kMarmonth, "1");
  jour_maree_ = boite_.entier(sc::kMarday, "1");
}

void ServeurCarte::appliquer_reglages() {
  if (!moteur_) return;
  moteur_->centrer(maison_);
  moteur_->regler_niveau(niveau_);
  moteur_->regler_pas_zoom(pas_zoom_);
  moteur_->regler_sur_zoom(true);
}

void ServeurCarte::appliquer_couches() {
  if (!moteur_) return;
  auto& r = moteur_->reglages();
  std::size_t i = 0;
  // The depth value goes to profondeur_reference and takes no slot, so i counts only the other
  // layers. Layers default to 1, and depth defaults to -1.
  for (const auto nom : sc::kCouches) {
    if (nom == sc::kDepth) {
      r.profondeur_reference = boite_.entier(nom, "-1");
      continue;
    }
    r.couches[i++] = boite_.entier(nom, "1");
  }
}

void ServeurCarte::redessiner() {
  // Requests change the level inside the engine, and the engine may refuse a step. The engine's
  // own values are therefore read back and copied into the mailbox, in both integer and text
  // forms.
  niveau_ = moteur_->niveau();
  pas_zoom_ = moteur_->pas_zoom();
  boite_.ecrire_entier(sc::kLevel, niveau_);
  boite_.ecrire(sc::kLevelS, std::to_string(niveau_));
  boite_.ecrire_entier(sc::kZoomStep, pas_zoom_);
  // This re-centres on maison_ and reapplies the level and zoom step just read.
  appliquer_reglages();
  if (dessin_en_cours_) publier();
}

void ServeurCarte::publier() {
  image_ = moteur_->dessiner();
  // The number rises even when publishing fails. "Image" is written only on success, so it always
  // names a frame that exists.
  ++numero_image_;
  if (publier_image(images_, sc::kTitre, image_, numero_image_))
    boite_.ecrire(sc::kImage, std::to_string(numero_image_));
}

QPointF ServeurCarte::ecran_maison() const { return moteur_->mercator_vers_ecran(maison_); }

std::string ServeurCarte::chemin(std::string_view fichier) const { return (travail_ / fichier).string(); }

void ServeurCarte::executer_requete(bool dessin) {
  const int code = boite_.entier(sc::kCode, "0");
  // Any non-zero code is treated as a request to consume.
  if (code != 0) {
    // Consumed. "Type" is not set back to the close value: a close message
    // still queued behind this request (the client sends one per request and
    // may write the next before this one is read) would otherwise end the
    // server. Only a close the client writes itself ends it.
    boite_.ecrire(sc::kCode, "0");
    boite_.ecrire(sc::kType, sc::kTypeConsomme);
  }
  // "cx" 0 or 99999 would make no picture or an absurd one.
  const int cx = std::clamp(boite_.entier(sc::kCx, "0"), sc::kCoteMin, sc::kCoteMax);
  const int cy = std::clamp(boite_.entier(sc::kCy, "0"), sc::kCoteMin, sc::kCoteMax);
  boite_.ecrire(sc::kDebug, sc::kDebugAnalyse);
  moteur_->regler_region(cx, cy);
  // redessiner reads this flag to decide whether to publish a frame.
  dessin_en_cours_ = dessin;

  namespace rq = sc::requete;
  namespace rp = sc::reponse;
  int retour = rp::kAucune;
  switch (code) {
    case rq::kSonde: retour = rp::kPret; break;
    case rq::kEchelle: {
      // An unknown letter keeps the current level, and the view is still redrawn and reported.
      const int n = niveau_de_lettre(boite_.texte(sc::kZoom, "W"));
      if (n >= 0) moteur_->regler_niveau(n);
      redessiner();
      retour = rp::kDessine;
      break;
    }
    case rq::kPositionEcran: {
      const QPointF e = ecran_maison();
      boite_.ecrire(sc::kLcx, std::to_string(static_cast<int>(e.x())));
      boite_.ecrire(sc::kLcy, std::to_string(static_cast<int>(e.y())));
      retour = rp::kPositionEcran;
      break;
    }
    case rq::kCentrer:
      // Above level 10, centring switches to over-zoom level 13. Otherwise over-zoom is turned off
      // at the current level.
      if (niveau_ > 10) {
        moteur_->regler_sur_zoom(true);
        moteur_->regler_niveau(ce::kNiveauSurZoom);
      } else {
        moteur_->regler_sur_zoom(false);
      }
      redessiner();
      retour = rp::kDessine;
      break;
    case rq::kZoomAvant:
      // From level 10 upward, zooming in jumps straight to level 13. Below that it steps +1, and
      // if the engine did not move, it falls back to over-zoom.
      if (niveau_ >= 10) {
        moteur_->regler_sur_zoom(true);
        moteur_->regler_niveau(ce::kNiveauSurZoom);
      } else {
        const int avant = niveau_;
        moteur_->regler_sur_zoom(false);
        moteur_->changer_niveau(+1);
        if (moteur_->niveau() == avant) {
          moteur_->regler_sur_zoom(true);
          moteur_->regler_niveau(ce::kNiveauSurZoom);
        }
      }
      redessiner();
      retour = rp::kDessine;
      break;
    case rq::kZoomArriere:
      moteur_->changer_niveau(-1);
      redessiner();
      retour = rp::kDessine;
      break;
    case rq::kPerspective:
      moteur_->regler_rotation(route_);
      // The grid layer is forced on for perspective. The flat view restores the mailbox's layers.
      moteur_->reglages().couches[static_cast<std::size_t>(ce::Couche::grille)] = 1;
      moteur_->regler_perspective(true);
      redessiner();
      retour = rp::kPerspective;
      break;
    case rq::kVuePlane:
      moteur_->regler_rotation(0);
      moteur_->regler_perspective(false);
      appliquer_couches();
      redessiner();
      retour = rp::kDessine;
      break;
    case rq::kCoins: {
      // Screen y counts up from the bottom, so (0, cy) is the top-left corner and (cx, 0) the
      // bottom-right.
      const auto haut = ce::mercator_vers_degres(moteur_->ecran_vers_mercator(QPointF(0, cy)));
      boite_.ecrire(sc::kHlat, centmillioniemes(haut.latitude));
      boite_.ecrire(sc::kHlong, centmillioniemes(haut.longitude));
      const auto bas = ce::mercator_vers_degres(moteur_->ecran_vers_mercator(QPointF(cx, 0)));
      boite_.ecrire(sc::kBlat, centmillioniemes(bas.latitude));
      boite_.ecrire(sc::kBlong, centmillioniemes(bas.longitude));
      retour = rp::kCoins;
      break;
    }
    case rq::kInformation: ecrire_objets(false); retour = rp::kInformation; break;
    case rq::kPorts: ecrire_ports(); retour = rp::kPorts; break;
    case rq::kProfondeurDevant: ecrire_objets(true); retour = rp::kProfondeur; break;
    // The alarm runs the depth search but answers as an information request.
    case rq::kAlarme: ecrire_objets(true); retour = rp::kInformation; break;
    case rq::kCouches:
      appliquer_couches();
      redessiner();
      retour = rp::kCouchesDessinees;
      break;
    // The code for a regulated zone found, or none found, is the answer itself.
    case rq::kRestriction: retour = tester_restrictions(); break;
    case rq::kMaree: ecrire_marees(); retour = rp::kMaree; break;
    default: break;
  }
  // The flag is cleared so that a later redessiner outside a drawing request does not publish.
  dessin_en_cours_ = false;
  dire_anomalies();
  // Unknown codes leave "Retour" unwritten. It is written after every file, so its appearance
  // tells the client the answer is complete.
  if (retour != rp::kAucune) boite_.ecrire(sc::kRetour, std::to_string(retour));
}

void ServeurCarte::dire_anomalies() {
  // Damaged cells and updates left out are said after each request once the
  // cells have been read; GDAL itself stops silently.
  if (!moteur_ || !moteur_->cartouche() || !moteur_->cartouche()->inventorie()) return;
  // The text is built once and cached, then repeated after each request. Its form is "cell :
  // anomaly | cell : anomaly".
  if (!anomalies_) {
    std::string texte;
    for (const auto& e : moteur_->cartouche()->cellules())
      for (const auto& a : e.en_tete.anomalies) texte += (texte.empty() ? "" : " | ") + e.en_tete.nom + " : " + a;
    anomalies_ = texte;
  }
  if (!anomalies_->empty()) boite_.ecrire(sc::kDebug, *anomalies_);
}

void ServeurCarte::ecrire_objets(bool profondeur) {
  std::uint32_t masque = 0;
  if (profondeur) {
    masque = ce::kMasqueSurfaces;
  } else {
    boite_.ecrire(sc::kInfo, "");
    // Values 1 to 7 select a mask. Any other value gives mask 0, so no search is made, but the
    // file is still written.
    if (objets_ >= 1 && objets_ <= 7) masque = sc::kMasquesObjets[objets_];
  }
  const auto liste = masque ? moteur_->chercher_pres(masque, ecran_maison(), 30) : std::vector<ce::Trouvaille>{};
  const auto r = texte_objets(*moteur_, liste, profondeur);
  // "Depth1"/"Depth2" keep their values when no depth area is found.
  if (r.profondeur1) boite_.ecrire(sc::kDepth1, reel(*r.profondeur1));
  if (r.profondeur2) boite_.ecrire(sc::kDepth2, reel(*r.profondeur2));
  // Stream: a fresh search of its own (the object search's count would let
  // it see nothing after an empty object search).
  boite_.ecrire(sc::kCourant, "");
  for (const auto& t : moteur_->chercher_pres(ce::kMasqueTout, ecran_maison(), 30))
    if (t.code_classe == ce::kClasseStationCourant) boite_.ecrire(sc::kCourant, "Pas de prédictions sur le courant");
  // "Info" shows the title only once the file is written. A failed write clears it.
  if (ecrire_fichier_reponse(chemin(sc::kFichierObjets), r.texte)) {
    if (r.titre) boite_.ecrire(sc::kInfo, *r.titre);
  } else {
    boite_.ecrire(sc::kInfo, "");
  }
}

void ServeurCarte::ecrire_ports() {
  // The default "A" parses to 0.
  const int service = boite_.entier(sc::kSports, "A");
  std::string texte;
  for (const auto& port : moteur_->ports_proches(maison_, service, 10)) {
    ce::AttributDeveloppe nom;
    const std::string ligne =
        moteur_->attribut_choisi(port.trouvaille, ce::kAttributNom, nom) ? ce::formater_valeur(nom, 2000) : "\n";
    texte += ligne + ligne;
    char coord[64];
    // North comes first and then east, each rounded to the nearest integer on its own line.
    std::snprintf(coord, sizeof coord, "%ld \n%ld \n", std::lround(port.position.nord), std::lround(port.position.est));
    texte += coord;
  }
  ecrire_fichier_reponse(chemin(sc::kFichierPorts), texte);
}

void ServeurCarte::ecrire_marees() {
  // An empty file is the client's "no prediction".
  std::string texte;
  // Each tide station within radius 10 adds its block. A station whose prediction throws adds the
  // block for an empty list, and the error goes to "Debug".
  for (const auto& t : moteur_->chercher_pres(ce::kMasqueTout, ecran_maison(), 10)) {
    const auto* station = t.code_classe == ce::kClasseStationMaree ? moteur_->station(t) : nullptr;
    if (!station) continue;
    std::vector<double> valeurs;
    try {
      valeurs = ce::predire_journee(*station, annee_maree_, mois_maree_, jour_maree_);
    } catch (const std::exception& e) {
      boite_.ecrire(sc::kDebug, station->nom + " : " + e.what());  // an impossible date, a bad constituent
    }
    texte += texte_maree(valeurs);
  }
  ecrire_fichier_reponse(chemin(sc::kFichierMaree), texte);
}

int ServeurCarte::tester_restrictions() {
  // The first regulated zone within radius 100 ends the search.
  for (const auto& t : moteur_->chercher_pres(ce::kMasqueTout, ecran_maison(), 100))
    if (ce::Moteur::zone_reglementee(t.code_classe)) return sc::reponse::kZoneReglementee;
  return sc::reponse::kPasDeZone;
}

}  // namespace corvel::chartsrv
