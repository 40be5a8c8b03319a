// The information answer: the object list, the details of a row, the
// station lines, and the dialog's placement, heights and buttons.
#include <gtest/gtest.h>

#include "alvo/vectorielle_fenetres/information_objets.hpp"
#include "alvo/vectorielle_fenetres/ui/courant_vectoriel.hpp"
#include "alvo/vectorielle_fenetres/ui/fenetres_vectorielles.hpp"
#include "alvo/vectorielle_fenetres/ui/info_vectorielle.hpp"
#include "alvo/vectorielle_fenetres/ui/maree_vectorielle.hpp"
#include "fenetres_test.hpp"

namespace corvel::alvo::vectorielle_fenetres {
namespace {

// A sample "expand.txt": lines starting with "->" or "-->" are object titles. The empty and
// one-character lines between them test what the parser skips.
const std::vector<std::string> kBouee = {"",
                                         "-> Buoy, lateral",
                                         "Object name: Annapolis Harbor Lighted Buoy 2",
                                         "Colour: [red]",
                                         "",
                                         "--> Light",
                                         "Colour: [red]",
                                         "x",
                                         "Light characteristic: [flashing]",
                                         "-> Depth area",
                                         "Depth range value 1: 5.400000 m"};

// The second argument is the sponsor's code, which the Stations cases treat as a station line.
// details(i, text) returns title i's own lines up to the next title, then the stream text. In the
// expected lists an empty or one-character text adds nothing.
TEST(InformationObjets, TitresEtDetails) {
  const auto info = analyser_information(kBouee, "ZAHZZDNH");
  EXPECT_EQ(info.titres, (std::vector<std::string>{"-> Buoy, lateral", "--> Light", "-> Depth area"}));
  EXPECT_FALSE(info.station);
  // The object above a part: its own lines only.
  EXPECT_EQ(info.details(0, ""), (std::vector<std::string>{"-> Buoy, lateral", "Object name: Annapolis Harbor Lighted Buoy 2",
                                                          "Colour: [red]"}));
  // One-character lines are left out; the stream text comes last.
  EXPECT_EQ(info.details(1, "Pas de prédictions sur le courant"),
            (std::vector<std::string>{"--> Light", "Colour: [red]", "Light characteristic: [flashing]",
                                      "Pas de prédictions sur le courant"}));
  // The last object ends with the file's last line.
  EXPECT_EQ(info.details(2, "x"), (std::vector<std::string>{"-> Depth area", "Depth range value 1: 5.400000 m"}));
  // An index past the last title gives an empty list, not a failure.
  EXPECT_TRUE(info.details(3, "").empty());
}

// Each case gives its input lines, then the expected title count, station flag, name and time
// zone. The text after the colon is trimmed: "Name:   ST MALO" gives "ST MALO" and "Zone:+1" gives
// "+1". The plural "Tide heights" is no station, and its Name line is then not read.
TEST(InformationObjets, Stations) {
  struct Cas {
    std::vector<std::string> lignes;
    std::size_t titres;
    bool station;
    const char *nom, *fuseau;
  };
  const Cas cas[] = {
      {{"", "-> Tide height", "Object name: BREST", "Time zone: -1"}, 1, true, "BREST", "-1"},
      {{"-> TIDE HEIGHT STATION", "Name:   ST MALO", "Zone:+1"}, 1, true, "ST MALO", "+1"},
      {{"-> Tide stream", "no colon here", "-> Buoy"}, 2, true, "", ""},
      {{"-> TIDE STREAM STATION", "Name: X", "-> Next"}, 2, true, "X", ""},
      // The sponsor's code: buttons, no row.
      {{"ZAHZZDNH", "Name: LE HAVRE", "TZ: -1"}, 0, true, "LE HAVRE", "-1"},
      {{"-> Tide heights", "Name: no"}, 1, false, "", ""},
  };
  for (const auto& c : cas) {
    const auto info = analyser_information(c.lignes, "ZAHZZDNH");
    EXPECT_EQ(info.titres.size(), c.titres) << c.lignes[0];
    EXPECT_EQ(info.station, c.station) << c.lignes[0];
    EXPECT_EQ(info.nom_station, c.nom) << c.lignes[0];
    EXPECT_EQ(info.fuseau, c.fuseau) << c.lignes[0];
  }
}

// maree and courant are declared before info, so they are built first and the references info
// takes are valid; reordering these members would break that.
struct BancInfo : test::Banc {
  ui::TForm1 maree{liens};
  ui::Td_stream courant{liens};
  ui::TInfoVectorielle info{liens, maree, courant};
  BancInfo() {
    // The screen point is simply x = longitude and y = latitude, so reponse_information({200, x})
    // places the dialog at y 200 and anchors it at x.
    liens.vers_ecran = [](const ui::t_position& p) { return std::optional<QPoint>(QPoint(int(p.longitude), int(p.latitude))); };
    liens.largeur_image = [] { return 800; };
    liens.origine_image = [] { return QPoint(0, 0); };
  }
  // Lines are joined with CRLF, the same form in which the dialog reads "expand.txt".
  void expand(const std::vector<std::string>& l) {
    std::string t;
    for (const auto& x : l) t += x + "\r\n";
    d.write("expand.txt", t);
  }
};

TEST(InfoVectorielle, PlacementEtInfoVide) {
  struct Cas {
    double x;
    int gauche;
  };
  // Up to x 430 the dialog's left edge is the point itself. Beyond that it moves 357 pixels left
  // of the point in the 800-wide image: 431 gives 74 and 790 gives 433.
  for (const Cas c : {Cas{100, 100}, {430, 430}, {431, 74}, {790, 433}}) {
    BancInfo b;
    b.expand(kBouee);
    b.ecrire("Info", "\r\n-> Buoy, lateral\r\n");
    b.info.reponse_information({200, c.x});
    EXPECT_EQ(b.info.pos().x(), c.gauche) << c.x;
    EXPECT_EQ(b.info.pos().y(), 200);
  }
  {
    // A narrow image: never left of its edge.
    BancInfo b;
    // With a 300-wide image, x 100 would give 100 − 357 = −257, and the test expects 0.
    b.liens.largeur_image = [] { return 300; };
    b.expand(kBouee);
    b.ecrire("Info", "x");
    b.info.reponse_information({50, 100});
    EXPECT_EQ(b.info.pos(), QPoint(0, 50));
  }
  // "Info" is never written here, so it stays empty.
  BancInfo b;
  b.expand(kBouee);
  b.info.reponse_information({10, 10});
  EXPECT_FALSE(b.info.isVisible()) << "empty \"Info\": nothing shown";
}

// The ship is at 38.95, −76.45 and the point is 0.4' north of it. 38.95 + 0.4/60 = 38.95667°,
// which is 38°57.40'; 76.45° is 76°27.00'. The details start with position and distance, then the
// Light lines, and the stream text comes last.
TEST(InfoVectorielle, ListeDetailsEtHauteurs) {
  BancInfo b;
  b.expand(kBouee);
  b.ecrire("Info", "x");
  b.ecrire("Courant", "Pas de prédictions sur le courant");
  b.navire = {38.95, -76.45};
  b.info.reponse_information({38.95 + 0.4 / 60, -76.45});
  ASSERT_TRUE(b.info.isVisible());
  // The window shows only the list height until a row is chosen; choosing one switches it to the
  // details height.
  EXPECT_EQ(b.info.height(), ui::TInfoVectorielle::kHauteurListe);
  EXPECT_EQ(b.info.ListBox1->count(), 3);
  EXPECT_FALSE(b.info.Maree->isVisible());
  b.info.ListBox1->setCurrentRow(1);
  EXPECT_EQ(b.info.height(), ui::TInfoVectorielle::kHauteurDetails);
  const auto lignes = b.info.Memo1->toPlainText().split('\n');
  ASSERT_GE(lignes.size(), 4);
  EXPECT_TRUE(lignes[0].startsWith(QString::fromUtf8("Position : 38°57,40' N  076°27,00' W"))) << lignes[0].toStdString();
  EXPECT_EQ(lignes[1], QString::fromUtf8("Du navire : 0,4 nm au 0"));
  EXPECT_EQ(lignes[2], "--> Light");
  EXPECT_EQ(lignes.last(), QString::fromUtf8("Pas de prédictions sur le courant"));
}

// A "Tide height" object makes BREST a station. Both buttons then show, and the tide window
// receives the station's name and zone.
TEST(InfoVectorielle, StationMareeEtCourant) {
  BancInfo b;
  b.expand({"", "-> Tide height", "Object name: BREST", "Time zone: -1"});
  b.ecrire("Info", "x");
  b.info.reponse_information({48.3829, -4.49504});
  ASSERT_TRUE(b.info.isVisible());
  EXPECT_TRUE(b.info.Maree->isVisible());
  EXPECT_TRUE(b.info.Courant->isVisible());
  EXPECT_EQ(b.maree.nom_station, "BREST");
  EXPECT_EQ(b.maree.fuseau, "-1");
  b.d.write("maree.txt", "old");
  // The tide click hides the dialog and removes the stale "maree.txt". It then sends request 17
  // type 3 at the clicked position and writes today's year, month and day to the mailbox.
  b.info.Maree->click();
  EXPECT_FALSE(b.info.isVisible());
  EXPECT_FALSE(std::filesystem::exists(b.d.path() / "maree.txt")) << "deleted before request 17";
  ASSERT_EQ(b.requetes.size(), 1u);
  EXPECT_EQ(b.requetes[0].code, "17");
  EXPECT_EQ(b.requetes[0].type, "3");
  EXPECT_NEAR(b.requetes[0].position.latitude, 48.3829, 1e-9);
  const QDate auj = QDate::currentDate();
  EXPECT_EQ(b.lire("Maryear"), std::to_string(auj.year()));
  EXPECT_EQ(b.lire("Marmonth"), std::to_string(auj.month()));
  EXPECT_EQ(b.lire("Marday"), std::to_string(auj.day()));

  // With the stream window open, no stream button.
  b.info.reponse_information({48.3829, -4.49504});
  // Once the stream window is open, a new answer keeps the tide button but hides the stream
  // button.
  b.info.Courant->click();
  EXPECT_TRUE(b.courant.isVisible());
  EXPECT_FALSE(b.info.isVisible());
  b.info.reponse_information({48.3829, -4.49504});
  EXPECT_TRUE(b.info.Maree->isVisible());
  EXPECT_FALSE(b.info.Courant->isVisible());
}

// When "expand.txt" is missing, one message is shown and the dialog stays hidden.
TEST(InfoVectorielle, SansExpandTxtPasDeDialogue) {
  BancInfo b;
  b.ecrire("Info", "x");
  b.info.reponse_information({10, 10});
  EXPECT_FALSE(b.info.isVisible());
  EXPECT_EQ(b.messages.size(), 1u);
}

// sans_maree posts information 29. A file of 240 values lets reponse_maree show the tide window,
// and reponse_coins hides it again.
TEST(FenetresVectorielles, PasDeMareeEtReponseQuatre) {
  test::Banc b;
  ui::FenetresVectorielles f(b.liens, nullptr);
  f.sans_maree();
  EXPECT_EQ(b.informations, std::vector<int>{29});
  std::string t;
  for (int k = 0; k < 240; ++k) t += "    300 \r\n";
  b.d.write("maree.txt", t);
  f.reponse_maree();
  EXPECT_TRUE(f.maree().isVisible());
  f.reponse_coins();
  EXPECT_FALSE(f.maree().isVisible());
  // The menu item toggles the chart borders and redraws.
  EXPECT_TRUE(f.action_frontieres().isChecked());
  // The menu action starts checked. The toggle writes "Front" as "0", then a redraw request 15 is
  // sent.
  f.frontieres();
  EXPECT_FALSE(f.action_frontieres().isChecked());
  EXPECT_EQ(b.lire("Front"), "0");
  ASSERT_FALSE(b.requetes.empty());
  EXPECT_EQ(b.requetes.back().code, "15");
}

}  // namespace
}  // namespace corvel::alvo::vectorielle_fenetres
