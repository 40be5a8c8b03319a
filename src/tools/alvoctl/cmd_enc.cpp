// alvoctl enc: the chart engine's S-57 cells for users and scripts.
//   enc cellules DIR                                   one line a cell
//   enc rendu DIR LAT LON ECHELLE LARGEUR HAUTEUR F.png  the server's drawing,
//                                                      with F.pgw and F.prj
//   enc objets DIR LAT LON                             the objects' texts there
#include <ogr_spatialref.h>

#include <QGuiApplication>
#include <QImageWriter>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include "chartengine/moteur.hpp"
#include "chartsrv/texte_objets.hpp"
#include "commands.hpp"

namespace corvel::alvoctl {

namespace {

namespace ce = chartengine;
namespace fs = std::filesystem;

bool reel(const std::string& t, double& v) {
  const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  return r.ec == std::errc{} && r.ptr == t.data() + t.size();
}

bool entier(const std::string& t, int& v) {
  const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  return r.ec == std::errc{} && r.ptr == t.data() + t.size();
}

std::string date(const std::string& aaaammjj) {
  if (aaaammjj.size() != 8) return aaaammjj.empty() ? "-" : aaaammjj;
  return aaaammjj.substr(0, 4) + "-" + aaaammjj.substr(4, 2) + "-" + aaaammjj.substr(6, 2);
}

std::unique_ptr<ce::Moteur> moteur(const std::string& dossier) {
  if (!fs::is_directory(dossier)) {
    std::fprintf(stderr, "alvoctl enc: dossier absent : %s\n", dossier.c_str());
    return nullptr;
  }
  auto m = std::make_unique<ce::Moteur>(std::make_shared<const ce::TablesS57>());
  m->regler_dossier(dossier);
  if (m->initialiser() != 0) return nullptr;
  return m;
}

int cellules(const Args& a) {
  if (a.size() != 2) {
    std::fputs("usage: alvoctl enc cellules DIR\n", stderr);
    return 2;
  }
  auto m = moteur(a[1]);
  if (!m) return 1;
  std::printf("# nom\tédition\tmise à jour\tédité le\tmis à jour le\téchelle\tsud ouest nord est\tanomalies\n");
  for (const auto& e : m->cartouche()->cellules()) {
    const auto& t = e.en_tete;
    std::string etendue = "-";
    if (e.lisible && !t.etendue.isNull()) {
      const auto so = ce::mercator_vers_degres({t.etendue.left(), t.etendue.top()});
      const auto ne = ce::mercator_vers_degres({t.etendue.right(), t.etendue.bottom()});
      char b[128];
      std::snprintf(b, sizeof b, "%.5f %.5f %.5f %.5f", so.latitude, so.longitude, ne.latitude, ne.longitude);
      etendue = b;
    }
    std::string anomalies;
    for (const auto& x : t.anomalies) anomalies += (anomalies.empty() ? "" : "; ") + x;
    std::printf("%s\t%s\t%d\t%s\t%s\t1:%lld\t%s\t%s\n", t.nom.c_str(), t.edition.empty() ? "-" : t.edition.c_str(),
                t.mise_a_jour, date(t.date_edition).c_str(), date(t.date_mise_a_jour).c_str(), t.echelle,
                etendue.c_str(), anomalies.empty() ? "-" : anomalies.c_str());
  }
  return 0;
}

// The drawing's projection: Mercator on the 6378388 m sphere.
std::string wkt_projection() {
  OGRSpatialReference srs;
  srs.importFromProj4("+proj=merc +R=6378388 +lon_0=0 +x_0=0 +y_0=0 +units=m +no_defs");
  char* wkt = nullptr;
  srs.exportToWkt(&wkt);
  std::string t = wkt ? wkt : "";
  CPLFree(wkt);
  return t;
}

int rendu(const Args& a) {
  double lat = 0, lon = 0, echelle = 0;
  int largeur = 0, hauteur = 0;
  if (a.size() != 8 || !reel(a[2], lat) || !reel(a[3], lon) || !reel(a[4], echelle) || !entier(a[5], largeur) ||
      !entier(a[6], hauteur) || lat < -89.5 || lat > 89.5 || lon < -180 || lon > 180 || echelle < 1 ||
      largeur < 16 || largeur > 8192 || hauteur < 16 || hauteur > 8192) {
    std::fputs("usage: alvoctl enc rendu DIR LAT LON ECHELLE LARGEUR HAUTEUR F.png  (16 <= taille <= 8192)\n", stderr);
    return 2;
  }
  int argc = 1;
  char nom[] = "alvoctl";
  char* argv[] = {nom, nullptr};
  dessiner_sans_ecran();
  QGuiApplication app(argc, argv);
  auto m = moteur(a[1]);
  if (!m) return 1;
  m->regler_region(largeur, hauteur);
  m->centrer(ce::degres_vers_mercator(lat, lon));
  m->regler_echelle(echelle);
  const QImage image = m->dessiner();
  const fs::path png = a[7];
  QImageWriter w(QString::fromStdString(png.string()), "png");
  if (!w.write(image)) {
    std::fprintf(stderr, "alvoctl enc: écriture impossible : %s\n", png.c_str());
    return 1;
  }
  // World file: pixel size, rotation terms, then the top-left pixel's centre.
  const double p = m->vue().metres_par_pixel();
  const auto coin = m->ecran_vers_mercator(QPointF(0.5, hauteur - 0.5));
  fs::path pgw = png, prj = png;
  pgw.replace_extension(".pgw");
  prj.replace_extension(".prj");
  std::ofstream monde(pgw);
  monde.precision(6);
  monde << std::fixed << p << "\n0\n0\n" << -p << "\n" << coin.est << "\n" << coin.nord << "\n";
  std::ofstream projection(prj);
  projection << wkt_projection() << "\n";
  monde.close();
  projection.close();
  if (!monde || !projection) {
    std::fprintf(stderr, "alvoctl enc: écriture impossible : %s\n", pgw.c_str());
    return 1;
  }
  return 0;
}

int objets(const Args& a) {
  double lat = 0, lon = 0;
  if (a.size() != 4 || !reel(a[2], lat) || !reel(a[3], lon) || lat < -89.5 || lat > 89.5 || lon < -180 || lon > 180) {
    std::fputs("usage: alvoctl enc objets DIR LAT LON\n", stderr);
    return 2;
  }
  auto m = moteur(a[1]);
  if (!m) return 1;
  // As the server answers an information request at 1:80 000, all kinds.
  m->regler_region(1024, 768);
  m->centrer(ce::degres_vers_mercator(lat, lon));
  m->regler_niveau(7);
  const auto ici = m->mercator_vers_ecran(ce::degres_vers_mercator(lat, lon));
  const auto r = chartsrv::texte_objets(*m, m->chercher_pres(ce::kMasqueTout, ici, 30), false);
  std::cout << r.texte;
  return 0;
}

}  // namespace

int cmd_enc(const Args& args) {
  if (!args.empty() && args[0] == "cellules") return cellules(args);
  if (!args.empty() && args[0] == "rendu") return rendu(args);
  if (!args.empty() && args[0] == "objets") return objets(args);
  std::fputs("usage: alvoctl enc cellules DIR | rendu DIR LAT LON ECHELLE LARGEUR HAUTEUR F.png | objets DIR LAT LON\n",
             stderr);
  return 2;
}

}  // namespace corvel::alvoctl
