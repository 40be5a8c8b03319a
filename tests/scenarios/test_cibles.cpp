// Targets as the user meets them: the AIS sentences of a real recording and
// a radar target sentence read in the cycle, the vessels and the target drawn
// on the chart, and a click on a drawn mark opening its window.
#include <QTableWidget>

#include <cmath>
#include <numbers>
#include <map>
#include <optional>
#include <set>

#include "enregistrement.hpp"
#include "platform/table.hpp"
#include "scenario.hpp"

namespace corvel::scenarios {
namespace {

const fs::path kReveuse = fs::path(CORVEL_SHARED_DATA) / "nmea" / "voyages" / "la.reveuse.01.nmea";

struct Navire {
  std::string cle;
  shared::t_position position;
};

std::map<std::string, shared::t_position> lire_ais(const fs::path& table) {
  std::map<std::string, shared::t_position> r;
  if (!fs::exists(table)) return r;
  auto t = platform::Table::open(table);
  for (t.first(); !t.eof(); t.next()) r[t.as_string("user_id")] = {t.as_float("latitude"), t.as_float("longitude")};
  return r;
}

// The sentences cut into buffers a cycle decodes whole (centrale's buffer
// is read up to 3997 characters).
std::vector<std::string> tampons(const std::vector<std::string>& lignes) {
  std::vector<std::string> t(1);
  for (const auto& l : lignes) {
    if (t.back().size() + l.size() + 2 > 3900) t.emplace_back();
    t.back() += l + "\r\n";
  }
  return t;
}

class Tx25Cibles : public Scenario {};

TEST_F(Tx25Cibles, RecordedAisVesselsAreListedDrawnAndAClickOnOneShowsIt) {
  // The boat where the recording was made, so that its vessels are around.
  const auto gnss = support::fixes(support::Enregistrement(kReveuse));
  ASSERT_FALSE(gnss.empty());
  const shared::t_position bord = gnss.front().position;
  position_depart(bord);
  ouvrir();
  const support::Enregistrement ais(kReveuse, "!AIVDM");
  ASSERT_GT(ais.taille(), 100u);
  for (const auto& t : tampons(ais.lignes())) cycle(t);

  const auto navires = lire_ais(table("ais.db"));
  ASSERT_GE(navires.size(), 2u);
  // The vessels drawn; the one nearest the boat whose mark stands clear of
  // the others is clicked.
  std::map<std::string, QPoint> dessines;
  for (const auto& m : s().vue().marques_dessinees()) dessines[m.nom] = {m.x, m.y};
  std::optional<Navire> choisi;
  double meilleure = 1e9;
  for (const auto& [cle, pos] : navires) {
    const auto it = dessines.find(cle);
    if (it == dessines.end()) continue;
    bool isole = true;
    for (const auto& [autre, p] : dessines)
      if (autre != cle && std::abs(p.x() - it->second.x()) < 20 && std::abs(p.y() - it->second.y()) < 20) isole = false;
    const double d = std::hypot(pos.latitude - bord.latitude, pos.longitude - bord.longitude);
    if (isole && d < meilleure) {
      meilleure = d;
      choisi = Navire{cle, pos};
    }
  }
  ASSERT_TRUE(choisi) << navires.size() << " navires, " << dessines.size() << " marques dessinées, aucune isolée";
  const auto px = s().vue().carte().geo_vers_pixel(choisi->position, false);
  ASSERT_TRUE(px.dans_vue);
  EXPECT_LE(std::abs(dessines[choisi->cle].x() - px.x), 1);
  EXPECT_LE(std::abs(dessines[choisi->cle].y() - px.y), 1);
  EXPECT_GE(pixels_changes(s().vue().image(), s().vue().image_propre(), {px.x, px.y}, 6), 10) << choisi->cle;

  cliquer({px.x, px.y}, Qt::RightButton);
  ASSERT_TRUE(s().ais().isVisible());
  EXPECT_EQ(s().ais().windowTitle().toStdString(), choisi->cle);

  // The list of the shown window holds the vessels of ais.db.
  cycle();
  std::set<std::string> liste;
  const QTableWidget& grille = *s().ais().DBGrid1;
  for (int r = 0; r < grille.rowCount(); ++r)
    for (int c = 0; c < grille.columnCount(); ++c)
      if (const auto* item = grille.item(r, c); item && item->text().startsWith(QStringLiteral("MMSI ")))
        liste.insert(item->text().toStdString());
  std::set<std::string> attendus;
  for (const auto& [cle, pos] : lire_ais(table("ais.db"))) attendus.insert(cle);
  EXPECT_EQ(liste, attendus);
}

TEST_F(Tx25Cibles, ARadarTargetIsDrawnWhereTheSentencePutsItAndAClickOpensItsWindow) {
  ouvrir();
  const auto bord = s().navire().position;
  // Target 07 at 0.3 NM bearing 045 from the boat.
  cycle(phrase_nmea("RATTM,07,0.3,045.0,T,12.0,270.0,T,0.1,6.5,N,TGT,T,,101530.25,A") + "\r\n");
  auto arpa = platform::Table::open(table("arpa.db"));
  ASSERT_TRUE(arpa.locate("Nom", std::string("ARPA07")));
  const shared::t_position cible{arpa.as_float("latitude"), arpa.as_float("longitude")};
  // North-east of the boat, 0.3 minute of arc away.
  EXPECT_GT(cible.latitude, bord.latitude);
  EXPECT_GT(cible.longitude, bord.longitude);
  EXPECT_NEAR(std::hypot((cible.latitude - bord.latitude) * 60,
                         (cible.longitude - bord.longitude) * 60 * std::cos(bord.latitude * std::numbers::pi / 180)),
              0.3, 0.01);

  const auto px = s().vue().carte().geo_vers_pixel(cible, false);
  ASSERT_TRUE(px.dans_vue) << px.x << "," << px.y;
  bool dessinee = false;
  for (const auto& m : s().vue().marques_dessinees()) dessinee = dessinee || m.nom == "ARPA07";
  EXPECT_TRUE(dessinee);
  EXPECT_GE(pixels_changes(s().vue().image(), s().vue().image_propre(), {px.x, px.y}, 6), 10);

  cliquer({px.x, px.y}, Qt::RightButton);
  ASSERT_TRUE(s().cible_radar().isVisible());
  EXPECT_EQ(s().cible_radar().windowTitle(), QStringLiteral("Cible radar: ARPA07"));
  EXPECT_EQ(s().cible_radar().Nom->text(), QStringLiteral("ARPA07"));
  EXPECT_FALSE(s().ais().isVisible());
}

}  // namespace
}  // namespace corvel::scenarios
