/*
 * Holds a Vue whose scale comes either from a level and zoom step or from a free denominator. It
 * also holds a cartridge that initialiser() builds from the folder and memory ceiling set before
 * it; until that call, drawing and searches find no cells. dessiner() gathers the readable cells
 * whose extent meets the view and paints them coarsest first. Searches look only at cells of the
 * finest compilation scale covering the point, plus the tide stations. Hits are named by
 * Trouvaille indexes, which developper_objet, attribut_choisi and objet turn back into objects and
 * texts.
 */
#include "chartengine/moteur.hpp"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>

#include "chartengine/dessin.hpp"

namespace corvel::chartengine {

namespace {

bool meta(const std::string& classe) {
  return classe.rfind("M_", 0) == 0 || classe == "C_AGGR" || classe == "C_ASSO" || classe == "DSID";
}

// Finds the distance from p to segment ab by clamping the projection parameter t to the segment; a
// zero-length segment measures to a. For p (1,1), a (0,0) and b (2,0): t = 0.5, and the distance
// is 1.
double distance_segment(const QPointF& p, const QPointF& a, const QPointF& b) {
  const QPointF ab = b - a;
  const double l2 = QPointF::dotProduct(ab, ab);
  double t = l2 > 0 ? QPointF::dotProduct(p - a, ab) / l2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  const QPointF d = p - (a + t * ab);
  return std::hypot(d.x(), d.y());
}

// Applies the shoelace formula to each ring and sums the absolute values, so every ring adds
// whatever its winding; an empty ring adds nothing.
double aire(const ObjetCarte& o) {
  double s = 0.0;
  for (const auto& anneau : o.lignes) {
    double a = 0.0;
    for (qsizetype i = 0, j = anneau.size() - 1; i < anneau.size(); j = i++)
      a += anneau[j].x() * anneau[i].y() - anneau[i].x() * anneau[j].y();
    s += std::abs(a) / 2.0;
  }
  return s;
}

bool a_code(const ObjetCarte& o, const char* acronyme, std::initializer_list<int> valeurs) {
  for (int c : o.codes(acronyme))
    for (int v : valeurs)
      if (c == v) return true;
  return false;
}

// Services of the ports list, by index: small craft facility categories,
// then the buildings, shoreline constructions and harbour facilities that
// offer the same service.
bool offre_service(const ObjetCarte& o, int service) {
  static constexpr int kCatscf[15] = {9, 19, -1, 16, 12, 14, 8, 13, 15, 17, 5, -1, 28, 4, 2};
  // SMCFAC objects match through the table, where a negative entry matches nothing. The other
  // classes answer only for the few services written for them.
  if (service < 0 || service > 14) return false;
  if (o.classe == "SMCFAC") return kCatscf[service] > 0 && a_code(o, "CATSCF", {kCatscf[service]});
  if (o.classe == "BUISGL")
    return (service == 1 && a_code(o, "FUNCTN", {6})) || (service == 2 && a_code(o, "FUNCTN", {3})) ||
           (service == 11 && a_code(o, "FUNCTN", {9, 10}));
  if (o.classe == "SLCONS") return service == 12 && a_code(o, "CATSLC", {12, 13});
  if (o.classe == "HRBFAC") return service == 14 && a_code(o, "CATHAF", {5});
  return false;
}

}  // namespace

// Depth areas and the station classes share fixed codes that the server tests, and every TS_ class
// counts as a stream station. Any other object gets 1000 plus its object class code.
int code_classe(const ObjetCarte& o) {
  if (o.classe == "DEPARE" || o.classe == "DRGARE") return kClasseZoneProfondeur;
  if (o.classe == "T_HMON" || o.classe == "T_NHMN" || o.classe == "T_TIMS") return kClasseStationMaree;
  if (o.classe.rfind("TS_", 0) == 0) return kClasseStationCourant;
  return 1000 + o.objl;
}

// Applying the scale at once gives the view the scale of level 0, step 0 before any setter runs.
Moteur::Moteur(std::shared_ptr<const TablesS57> tables) : tables_(std::move(tables)) { appliquer_echelle(); }

int Moteur::initialiser() {
  std::error_code ec;
  // A missing folder and a failed check both return 1, and any earlier cartridge stays in place.
  if (!std::filesystem::is_directory(dossier_, ec)) return 1;
  cartouche_ = std::make_unique<Cartouche>(dossier_, plafond_);
  return 0;
}

void Moteur::centrer(const PointMercator& m) {
  vue_.centrer(m);
  appliquer_echelle();
}

void Moteur::regler_niveau(int niveau) {
  // Level 13 is kept even before over-zoom is turned on: the server sets the
  // level first and over-zoom after.
  niveau_ = std::clamp(niveau, 0, kNiveauSurZoom);
  echelle_libre_ = 0.0;
  appliquer_echelle();
}

void Moteur::regler_sur_zoom(bool actif) {
  sur_zoom_ = actif;
  // Leaving over-zoom brings a level above kNiveauMax back down to it.
  if (!actif && niveau_ > kNiveauMax) niveau_ = kNiveauMax;
  appliquer_echelle();
}

void Moteur::regler_pas_zoom(int pas) {
  pas_zoom_ = std::clamp(pas, 0, kPasZoomMax);
  appliquer_echelle();
}

void Moteur::appliquer_echelle() {
  vue_.regler_echelle(echelle_libre_ > 0 ? echelle_libre_ : echelle_niveau(niveau_, pas_zoom_));
}

void Moteur::regler_echelle(double echelle) {
  // The floor of 1 keeps zero or negative input from reading as "no free scale" in
  // appliquer_echelle.
  echelle_libre_ = std::max(1.0, echelle);
  appliquer_echelle();
}

// Returns the smallest positive compilation denominator among readable cells whose extent and
// coverage both contain the point, or 0 when none does. The cheap extent test runs first, so only
// cells that may cover the point are fetched.
double Moteur::meilleure_echelle(const QPointF& plan) {
  double meilleure = 0.0;
  if (!cartouche_) return meilleure;
  const auto& etats = cartouche_->cellules();
  for (std::size_t i = 0; i < etats.size(); ++i) {
    if (!etats[i].lisible || !etats[i].en_tete.etendue.contains(plan)) continue;
    const auto c = cartouche_->cellule(i);
    if (c && c->couvre(plan) && c->en_tete.echelle > 0 &&
        (meilleure == 0.0 || c->en_tete.echelle < meilleure))
      meilleure = static_cast<double>(c->en_tete.echelle);
  }
  return meilleure;
}

bool Moteur::niveau_vide(int niveau) {
  const auto& c = vue_.centre();
  const double meilleure = meilleure_echelle(QPointF(c.est, c.nord));
  // With a best scale of 1:20000 at the centre, any level whose step-0 scale is finer than 1:5000
  // counts as empty.
  return meilleure == 0.0 || echelle_niveau(niveau, 0) < meilleure / 4.0;
}

void Moteur::changer_niveau(int sens) {
  if (sens > 0) {
    // Moving finer stops at kNiveauMax, so this never enters over-zoom, and stays put when every
    // finer level is empty.
    for (int n = niveau_ + 1; n <= kNiveauMax; ++n)
      if (!niveau_vide(n)) {
        regler_niveau(n);
        return;
      }
    return;
  }
  // Moving coarser does not skip empty levels, and from any level above kNiveauMax the result is
  // at most kNiveauMax.
  if (sens < 0 && niveau_ > 0) regler_niveau(std::min(niveau_, kNiveauMax + 1) - 1);
}

void Moteur::regler_region(int largeur, int hauteur) { vue_.dimensionner(largeur, hauteur); }
void Moteur::regler_rotation(int degres) { vue_.regler_rotation(degres); }
void Moteur::regler_perspective(bool active) { vue_.regler_perspective(active); }

QImage Moteur::dessiner() {
  QImage image(vue_.largeur(), vue_.hauteur(), QImage::Format_ARGB32_Premultiplied);
  std::vector<std::shared_ptr<const Cellule>> a_dessiner;
  if (cartouche_) {
    const auto& etats = cartouche_->cellules();
    const QRectF emprise = vue_.emprise();
    for (std::size_t i = 0; i < etats.size(); ++i)
      if (etats[i].lisible && etats[i].en_tete.etendue.intersects(emprise))
        if (auto c = cartouche_->cellule(i)) a_dessiner.push_back(std::move(c));
  }
  // Coarse charts first: the best scale is drawn last, over the others.
  std::stable_sort(a_dessiner.begin(), a_dessiner.end(),
                   [](const auto& a, const auto& b) { return a->en_tete.echelle > b->en_tete.echelle; });
  QPainter p(&image);
  dessiner_carte(p, vue_, reglages_, a_dessiner);
  return image;
}

const ObjetCarte* Moteur::objet(const Trouvaille& t) {
  if (!cartouche_) return nullptr;
  const auto c = cartouche_->cellule(t.cellule);
  return c && t.objet < c->objets.size() ? &c->objets[t.objet] : nullptr;
}

std::vector<Trouvaille> Moteur::chercher_pres(std::uint32_t masque, const QPointF& ecran, std::size_t capacite) {
  std::vector<Trouvaille> sortie;
  if (!cartouche_ || capacite == 0) return sortie;
  // A kind is searched only when every bit of its mask is set in masque, so a mask that shares
  // only some of those bits selects nothing of that kind.
  const bool points = (masque & kMasquePoints) == kMasquePoints;
  const bool lignes = (masque & kMasqueLignes) == kMasqueLignes;
  const bool surfaces = (masque & kMasqueSurfaces) == kMasqueSurfaces;
  if (!points && !lignes && !surfaces) return sortie;
  const auto m = vue_.depuis_ecran(ecran);
  const QPointF ici(m.est, m.nord);
  // The tolerance is eight screen pixels expressed in plane metres: at 5 m per pixel it is 40 m.
  const double tolerance = kToleranceRecherche * vue_.metres_par_pixel();
  const double meilleure = meilleure_echelle(ici);

  struct Candidat {
    Trouvaille t;
    int rang;      // points, lines, areas
    double cle;    // distance or area
  };
  std::vector<Candidat> candidats;
  if (points)
    for (std::size_t k = 0; k < stations_.size(); ++k) {
      const auto& p = stations_[k].position;
      const double d = std::hypot(p.est - ici.x(), p.nord - ici.y());
      if (d <= tolerance) candidats.push_back({{kCelluleStations, k, kClasseStationMaree}, 0, d});
    }
  const auto& etats = cartouche_->cellules();
  for (std::size_t i = 0; meilleure > 0.0 && i < etats.size(); ++i) {
    // Only cells at exactly the best scale for this point are searched, and each must cover the
    // point; where no chart covers the point, only stations can be found.
    if (!etats[i].lisible || etats[i].en_tete.echelle != static_cast<long long>(meilleure)) continue;
    const auto c = cartouche_->cellule(i);
    if (!c || !c->couvre(ici)) continue;
    const QRectF zone(ici.x() - tolerance, ici.y() - tolerance, 2 * tolerance, 2 * tolerance);
    for (std::size_t k = 0; k < c->objets.size(); ++k) {
      const auto& o = c->objets[k];
      if (meta(o.classe) || !o.boite.adjusted(-1, -1, 1, 1).intersects(zone)) continue;
      const Trouvaille t{i, k, code_classe(o)};
      if (o.primitive == Primitive::point && points) {
        double d = std::numeric_limits<double>::max();
        for (const auto& p : o.points) d = std::min(d, std::hypot(p.x() - ici.x(), p.y() - ici.y()));
        if (d <= tolerance) candidats.push_back({t, 0, d});
      } else if (o.primitive == Primitive::ligne && lignes) {
        // A line is as near as its nearest segment. A line with fewer than two points keeps the
        // maximum distance and is never kept.
        double d = std::numeric_limits<double>::max();
        for (const auto& l : o.lignes)
          for (qsizetype j = 1; j < l.size(); ++j) d = std::min(d, distance_segment(ici, l[j - 1], l[j]));
        if (d <= tolerance) candidats.push_back({t, 1, d});
      } else if (o.primitive == Primitive::surface && surfaces && o.contient(ici)) {
        // Areas must contain the point, and among them the smaller area ranks first.
        candidats.push_back({t, 2, aire(o)});
      }
    }
  }
  // Orders points before lines before areas, and within a rank the nearest or smallest first. The
  // stable sort keeps scan order on ties, and capacite cuts the list only after sorting.
  std::stable_sort(candidats.begin(), candidats.end(), [](const Candidat& a, const Candidat& b) {
    return a.rang != b.rang ? a.rang < b.rang : a.cle < b.cle;
  });
  for (const auto& c : candidats) {
    if (sortie.size() >= capacite) break;
    sortie.push_back(c.t);
  }
  return sortie;
}

const StationMaree* Moteur::station(const Trouvaille& t) const {
  return t.cellule == kCelluleStations && t.objet < stations_.size() ? &stations_[t.objet] : nullptr;
}

ObjetDeveloppe Moteur::developper_objet(const Trouvaille& t) {
  ObjetDeveloppe d;
  // Station Trouvailles are answered from stations_, with a name attribute and a time zone
  // attribute whose code is 0.
  if (const auto* s = station(t)) {
    d.nom = kTitreStationMaree;
    AttributDeveloppe nom;
    nom.code = kAttributNom;
    nom.description = "Object name";
    nom.texte = s->nom;
    AttributDeveloppe fuseau;
    fuseau.code = 0;
    fuseau.description = "Time zone";
    fuseau.genre = GenreTexte::entier;
    fuseau.entier = s->fuseau;
    d.attributs = {nom, fuseau};
    return d;
  }
  const auto c = cartouche_ ? cartouche_->cellule(t.cellule) : nullptr;
  if (!c || t.objet >= c->objets.size()) return d;
  const auto& o = c->objets[t.objet];
  // Stream stations of every kind answer under one title the client knows.
  d.nom = t.code_classe == kClasseStationCourant ? std::string(kTitreStationCourant) : tables_->nom_classe(o.objl, o.classe);
  for (const auto& v : o.attributs) d.attributs.push_back(developper(*tables_, v));
  auto ajouter = [&](const std::string& lnam) {
    const auto it = c->par_lnam.find(lnam);
    // A part is skipped when its LNAM is not in this cell, when it is the object itself, or when
    // it is already listed.
    if (it == c->par_lnam.end() || it->second == t.objet) return;
    for (const auto& p : d.parties)
      if (p.objet == it->second) return;
    d.parties.push_back({t.cellule, it->second, code_classe(c->objets[it->second])});
  };
  for (std::size_t i = 0; i < o.lnam_refs.size(); ++i)
    if (i < o.ffpt_rind.size() && o.ffpt_rind[i] == 2) ajouter(o.lnam_refs[i]);
  // Every aggregation or association that names this object adds all of its members as parts.
  for (const auto& coll : c->objets) {
    if (coll.classe != "C_AGGR" && coll.classe != "C_ASSO") continue;
    if (std::find(coll.lnam_refs.begin(), coll.lnam_refs.end(), o.lnam) == coll.lnam_refs.end()) continue;
    for (const auto& membre : coll.lnam_refs) ajouter(membre);
  }
  return d;
}

bool Moteur::attribut_choisi(const Trouvaille& t, int code, AttributDeveloppe& sortie) {
  const auto* o = objet(t);
  if (!o) return false;
  for (const auto& v : o->attributs) {
    // Attributes are expanded in order until one has the wanted code, and the first match wins.
    auto a = developper(*tables_, v);
    if (a.code == code) {
      sortie = std::move(a);
      return true;
    }
  }
  return false;
}

std::vector<Port> Moteur::ports_proches(const PointMercator& m, int service, std::size_t capacite) {
  std::vector<std::pair<double, Port>> trouves;
  if (!cartouche_ || service < 0 || service > 14) return {};
  const auto& etats = cartouche_->cellules();
  for (std::size_t i = 0; i < etats.size(); ++i) {
    const auto c = etats[i].lisible ? cartouche_->cellule(i) : nullptr;
    if (!c) continue;
    for (std::size_t k = 0; k < c->objets.size(); ++k) {
      const auto& o = c->objets[k];
      if (!offre_service(o, service)) continue;
      // A port's position is its first point, or the centre of its box when it has no point.
      // Distances are straight lines in plane metres, not measured along the ground.
      const QPointF p = o.points.empty() ? o.boite.center() : o.points.front();
      const double d = std::hypot(p.x() - m.est, p.y() - m.nord);
      trouves.push_back({d, Port{{i, k, code_classe(o)}, {p.x(), p.y()}}});
    }
  }
  // Every readable cell has been scanned, not only those near m, and only the nearest capacite
  // ports are kept.
  std::stable_sort(trouves.begin(), trouves.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Port> sortie;
  for (const auto& [d, port] : trouves) {
    if (sortie.size() >= capacite) break;
    sortie.push_back(port);
  }
  return sortie;
}

bool Moteur::zone_reglementee(int code) {
  // Both codes are in code_classe's form, 1000 plus the object class code.
  constexpr int kResare = 1000 + 112;
  constexpr int kMipare = 1000 + 83;
  return code == kResare || code == kMipare;
}

}  // namespace corvel::chartengine
