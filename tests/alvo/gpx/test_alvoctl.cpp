// alvoctl gpx: its exit status says what happened to the file, and an
// export imported into a new installation exports the same bytes again.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

#include <fstream>
#include <sstream>

#include "alvo/navdata/marques.hpp"
#include "alvo/routes/schemas.hpp"
#include "platform/table.hpp"
#include "temp_dir.hpp"

namespace corvel::alvo::gpx {
namespace {

struct Resultat {
  int code = -1;
  std::string sortie, erreurs;
};

Resultat alvoctl(const std::filesystem::path& dossier, const QStringList& args) {
  QProcess p;
  p.setWorkingDirectory(QString::fromStdString(dossier.string()));
  p.start(QStringLiteral(CORVEL_BIN_DIR "/alvoctl"), QStringList{"gpx"} + args);
  Resultat r;
  if (!p.waitForStarted(10000) || !p.waitForFinished(60000)) return r;
  r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.sortie = p.readAllStandardOutput().toStdString();
  r.erreurs = p.readAllStandardError().toStdString();
  return r;
}

std::string contenu(const std::filesystem::path& f) {
  std::ifstream in(f, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(AlvoctlGpx, ExitStatusAndRoundTripThroughANewInstallation) {
  TempDir a, b;
  {
    navdata::Marques m(a.path());
    m.ecrire_marque("Groix", (a.path() / "icon" / "rouge.bmp").string(), -1, 2, {47.6452, -3.452}, "Port-Tudy");
    m.ecrire_marque("Gâvres", (a.path() / "icon" / "rouge.bmp").string(), -1, 1, {47.7018, -3.3555}, "");
    m.ecrire_marque("MMSI227006760", "", 120, navdata::kCalqueCibles, {47.65, -3.4}, "");
    auto t = platform::Table::open_or_create(a.path() / "bd" / "routes.db", routes::schema_routes());
    int i = 0;
    for (const char* p : {"Gâvres", "Groix"}) {
      t.append();
      t.set_string("nom", "Traversée");
      t.set_string("nom_court", p);
      t.set_float("index", i++);
      t.post();
    }
  }
  const auto e1 = a.path() / "e1.gpx";
  const auto e2 = b.path() / "e2.gpx";
  auto r = alvoctl(a.path(), {"exporter", QString::fromStdString(e1.string()), "Traversée"});
  ASSERT_EQ(r.code, 0) << r.erreurs;
  EXPECT_EQ(contenu(e1).find("MMSI227006760"), std::string::npos);

  r = alvoctl(a.path(), {"exporter", "x.gpx", "Traversée", "Inconnue"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.erreurs.find("Inconnue"), std::string::npos) << r.erreurs;
  EXPECT_FALSE(std::filesystem::exists(a.path() / "x.gpx"));

  r = alvoctl(b.path(), {"importer", QString::fromStdString(e1.string())});
  EXPECT_EQ(r.code, 0) << r.sortie << r.erreurs;
  r = alvoctl(b.path(), {"exporter", QString::fromStdString(e2.string()), "Traversée"});
  ASSERT_EQ(r.code, 0) << r.erreurs;
  EXPECT_EQ(contenu(e2), contenu(e1));

  // Again: every waypoint is now taken, the route comes in renamed.
  r = alvoctl(b.path(), {"importer", QString::fromStdString(e1.string())});
  EXPECT_EQ(r.code, 3);
  EXPECT_NE(r.sortie.find("Marque existante en base de données: Groix"), std::string::npos) << r.sortie;
  EXPECT_NE(r.sortie.find("Route Traversée importée sous le nom R1"), std::string::npos) << r.sortie;

  // A refused file changes nothing: the export after it is the one before.
  const auto casse = b.write("casse.gpx", "<gpx><wpt lat=\"1\" lon=\"1\"><name>Neuf</name></wpt><wpt lat=\"95\"");
  r = alvoctl(b.path(), {"importer", QString::fromStdString(casse.string())});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.erreurs.find("Fichier GPX incorrect"), std::string::npos) << r.erreurs;
  const auto e3 = b.path() / "e3.gpx";
  r = alvoctl(b.path(), {"exporter", QString::fromStdString(e3.string()), "Traversée", "R1"});
  ASSERT_EQ(r.code, 0) << r.erreurs;
  EXPECT_EQ(contenu(e3).find("Neuf"), std::string::npos);
  EXPECT_EQ(r.sortie, e3.string() + " : 2 marque(s), 2 route(s)\n");
}

}  // namespace
}  // namespace corvel::alvo::gpx
