// The ports dialog: distance texts, "ports.txt" read as four-line records,
// the search request, the answer's three linked lists and the centring.
#include <gtest/gtest.h>

#include <cmath>

#include "alvo/vectorielle_fenetres/ports_vectoriels.hpp"
#include "alvo/vectorielle_fenetres/ui/ports_vectoriels.hpp"
#include "fenetres_test.hpp"

namespace corvel::alvo::vectorielle_fenetres {
namespace {

TEST(PortsVectoriels, TexteDistance) {
  struct Cas {
    double d, c;
    const char* attendu;
  };
  // Distances are rounded to one decimal with a comma, and a zero decimal is dropped: 3.02 gives
  // "3" and 12.96 gives "13". Bearings are rounded to whole degrees: 359.4 gives 359.
  for (const Cas c : {Cas{0.44, 12.4, "0,4 nm au 12"}, {3.02, 200, "3 nm au 200"}, {2.3, 145, "2,3 nm au 145"},
                      {12.96, 359.4, "13 nm au 359"}, {0.0, 0.0, "0 nm au 0"}})
    EXPECT_EQ(texte_distance(c.d, c.c), c.attendu);
  EXPECT_EQ(texte_distance(2.3, 145, '.'), "2.3 nm au 145");
}

// North/east plane metres of a position on the server's sphere.
std::pair<long, long> plan(double lat, double lon) {
  // Mercator on the sphere: north = R·ln tan(π/4 + lat/2) and east = R·lon. Both are rounded to
  // whole metres, the unit the ports file holds.
  constexpr double r = kRayonSphere, rad = M_PI / 180;
  return {std::lround(r * std::log(std::tan(M_PI / 4 + lat * rad / 2))), std::lround(r * lon * rad)};
}

std::string enregistrement(const std::string& nom, double lat, double lon) {
  const auto [n, e] = plan(lat, lon);
  // A record is the name twice, then the north and east values, each followed by a space and CRLF.
  return nom + "\r\n" + nom + "\r\n" + std::to_string(n) + " \r\n" + std::to_string(e) + " \r\n";
}

TEST(PortsVectoriels, EnregistrementsDeQuatreLignes) {
  TempDir d;
  // A name starting with a digit or a sign is a name.
  const auto f = d.write("ports.txt", enregistrement("7 Mile Marina", 38.97, -76.48) +
                                          enregistrement("-Sud", 38.90, -76.40) +
                                          enregistrement("Annapolis \xC9" "cluse", 38.97, -76.49));
  const auto lu = lire_ports(f);
  EXPECT_TRUE(lu.erreur.empty()) << lu.erreur;
  ASSERT_EQ(lu.ports.size(), 3u);
  EXPECT_EQ(lu.ports[0].nom, "7 Mile Marina");
  EXPECT_EQ(lu.ports[1].nom, "-Sud");
  // The name's \xC9 byte is expected back as U+00C9.
  EXPECT_EQ(lu.ports[2].nom, "Annapolis \u00C9cluse");
  EXPECT_NEAR(lu.ports[0].position.latitude, 38.97, 1e-5);
  EXPECT_NEAR(lu.ports[0].position.longitude, -76.48, 1e-5);
}

TEST(PortsVectoriels, FichiersAbimesOuLongs) {
  TempDir d;
  EXPECT_TRUE(lire_ports(d.path() / "absent.txt").ports.empty());
  // The second record's north line is "nord". Reading stops there: the first port is kept, and the
  // error names "B".
  auto lu = lire_ports(d.write("a.txt", enregistrement("A", 1, 1) + "B\r\nB\r\nnord\r\n12\r\n"));
  EXPECT_EQ(lu.ports.size(), 1u);
  EXPECT_NE(lu.erreur.find("B"), std::string::npos);
  // A record cut off after its two names also gives an error, while the complete record before it
  // is kept.
  lu = lire_ports(d.write("b.txt", enregistrement("A", 1, 1) + "C\r\nC\r\n"));
  EXPECT_EQ(lu.ports.size(), 1u);
  EXPECT_FALSE(lu.erreur.empty());
  std::string douze;
  for (int i = 0; i < 12; ++i) douze += enregistrement("P" + std::to_string(i), 1, i);
  lu = lire_ports(d.write("c.txt", douze));
  // Twelve good records give ten ports and no error.
  EXPECT_EQ(lu.ports.size(), 10u);
  EXPECT_TRUE(lu.erreur.empty());
}

TEST(PortsVectoriels, RechercheReponseEtCentrage) {
  test::Banc b;
  ui::TPortsVectoriels f(b.liens);
  // Nothing selected: nothing asked.
  f.RechercherClick();
  EXPECT_TRUE(b.requetes.empty());
  f.show();
  EXPECT_EQ(f.services->count(), 15);
  EXPECT_EQ(f.services->currentIndex(), 0) << "the first service when none is selected";
  EXPECT_EQ(f.services->itemText(7), "Fuel");
  f.CentrerClick();
  EXPECT_TRUE(b.requetes.empty()) << "no row, no centring";
  f.services->setCurrentIndex(7);
  f.Rechercher->click();
  // The service's index is written to "sports" before request 12 type 3 is sent.
  EXPECT_EQ(b.lire("sports"), "7");
  ASSERT_EQ(b.requetes.size(), 1u);
  EXPECT_EQ(b.requetes[0].code, "12");
  EXPECT_EQ(b.requetes[0].type, "3");

  // Near lies 0.44 nm due east: its longitude step is divided by cos(latitude) so that it covers
  // 0.44 nm. Far lies 3.02 nm due south. The answers expected are bearing 90 and 180.
  b.d.write("ports.txt", enregistrement("Near", 38.95, -76.45 + 0.44 / 60 / std::cos(38.95 * M_PI / 180)) +
                             enregistrement("Far", 38.95 - 3.02 / 60, -76.45));
  f.reponse_ports();
  ASSERT_EQ(f.noms->count(), 2);
  EXPECT_EQ(f.distances->item(0)->text().toStdString(), "0,4 nm au 90");
  EXPECT_EQ(f.distances->item(1)->text().toStdString(), "3 nm au 180");
  EXPECT_EQ(f.informations->item(1)->text(), "Far");
  EXPECT_EQ(f.noms->currentRow(), 0);
  EXPECT_EQ(f.distances->currentRow(), 0);
  // Selecting a row in one list moves the other two lists to the same row.
  f.informations->setCurrentRow(1);
  EXPECT_EQ(f.noms->currentRow(), 1);
  EXPECT_EQ(f.distances->currentRow(), 1);
  f.Centrer->click();
  ASSERT_EQ(b.requetes.size(), 2u);
  // Centring sends request 4 type 2 at the selected port's position.
  EXPECT_EQ(b.requetes[1].code, "4");
  EXPECT_EQ(b.requetes[1].type, "2");
  EXPECT_NEAR(b.requetes[1].position.latitude, 38.95 - 3.02 / 60, 1e-5);
}

}  // namespace
}  // namespace corvel::alvo::vectorielle_fenetres
