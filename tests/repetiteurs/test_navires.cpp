// Boats and their monitoring box: the boat choice through the boat window
// (session rows, sponsor.ini, 1128 to alvo_exe and its answer), "ovantir.ini"
// written exactly and privately, the monitoring program told or started, and
// a deleted boat's traces.
#include <QApplication>
#include <QTest>

#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "banc.hpp"
#include "qt_application.hpp"
#include "repetiteurs/navires.hpp"
#include "repetiteurs/ui/tboitier.hpp"
#include "repetiteurs/ui/tvoile.hpp"
#include "temp_dir.hpp"

namespace corvel::repetiteurs::test {
namespace {

// Same global QApplication setup as the other window tests.
const auto* const kApp = ::testing::AddGlobalTestEnvironment(new QtApplication<QApplication>);

using support::attendre;

// Reads the whole file as raw bytes, keeping "\r\n" as written. A file that cannot be opened gives
// an empty string.
std::string lire(const fs::path& f) {
  std::ifstream in(f, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// `dlocal` always writes a sign and two digits: -3 gives "-03", 0 gives "+00" and 11 gives "+11".
class Dlocal : public ::testing::TestWithParam<std::pair<double, const char*>> {};
TEST_P(Dlocal, DeuxChiffresSignes) { EXPECT_EQ(dlocal(GetParam().first), GetParam().second); }
INSTANTIATE_TEST_SUITE_P(Navires, Dlocal,
                         ::testing::Values(std::pair{2.0, "+02"}, std::pair{-3.0, "-03"}, std::pair{11.0, "+11"},
                                           std::pair{0.0, "+00"}, std::pair{9.0, "+09"}, std::pair{10.0, "+10"},
                                           std::pair{-9.0, "-09"}, std::pair{-10.0, "-10"}));

// Valid names may hold spaces. Refused are an empty name, path separators, a leading dot, a
// newline, "=" or brackets, and the 21-character name.
class NomNavire : public ::testing::TestWithParam<std::pair<const char*, bool>> {};
TEST_P(NomNavire, Valide) { EXPECT_EQ(nom_navire_valide(GetParam().first), GetParam().second) << GetParam().first; }
INSTANTIATE_TEST_SUITE_P(Navires, NomNavire,
                         ::testing::Values(std::pair{"Aurore", true}, std::pair{"Sans nom", true},
                                           std::pair{"", false}, std::pair{"../etc", false},
                                           std::pair{"a/b", false}, std::pair{"a\\b", false},
                                           std::pair{".cache", false}, std::pair{"deux\nlignes", false},
                                           std::pair{"cle=valeur", false}, std::pair{"[Section]", false},
                                           std::pair{"Vingt-et-un caractère", false}));

// The expected text uses "\r\n" line endings throughout. The national codes and the server number
// gain a leading "+", -3 hours becomes "-03", and the boat name goes into Icon.
TEST(OvantirIni, ContenuExactEtPrive) {
  // The fields in order are password, national code, regional code, SMS number, data number,
  // server number and hours from UT. For example, "ab12cd" ends up in mdp= and "33" ends up in
  // both national keys.
  const ReglagesBoitier b{"ab12cd", "33", "06", "612345678", "698765432", "33689004000", -3};
  const ReglagesServeur s{"COM2", "GSM", "33", "02", "611111111", "622222222", "33689004000"};
  const std::string attendu =
      "[System]\r\ndlocal=-03\r\nmodem=GSM\r\n"
      "[Ovantir]\r\nnational-sms=+33\r\nregional-sms=06\r\ntel-sms=612345678\r\nnational-data=+33\r\n"
      "regional-data=06\r\ntel-data=698765432\r\nmdp=ab12cd\r\ncentre-serveur=+33689004000\r\nIcon=Aurore\r\n"
      "[Central]\r\nPort=COM2\r\nnational-sms=+33\r\nregional-sms=02\r\ntel-sms=611111111\r\n"
      "national-data=+33\r\nregional-data=02\r\ntel-data=622222222\r\ncentre-serveur=+33689004000\r\n";
  EXPECT_EQ(contenu_ovantir_ini("Aurore", b, s), attendu);
  TempDir d;
  const auto f = d.path() / "ovantir.ini";
  d.write("ovantir.ini", "ancien");
  ::chmod(f.c_str(), 0644);
  ecrire_ovantir_ini(f, attendu);
  EXPECT_EQ(lire(f), attendu);
  struct stat st {};
  ASSERT_EQ(::stat(f.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // A single entry in the folder shows the write leaves no temporary or backup file behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(d.path()), fs::directory_iterator()), 1);
}

// Each test sees two boats in boîtier.db, Aurore at +2 hours and Borée at -3, three names in
// mark.db, and Aurore named in sponsor.ini.
class FenetreNavires : public ::testing::Test {
 protected:
  void SetUp() override {
    banc_.sponsor().write_string("Journal", "nom", "Aurore");
    auto t = platform::Table::open_or_create(banc_.installation().table("boîtier.db"), schema_boitier());
    for (auto [nom, heure] : {std::pair{"Aurore", 2.0}, std::pair{"Borée", -3.0}}) {
      t.append();
      t.set_string("Identification", nom);
      t.set_string("Mot_de_passe", "ab12cd");
      t.set_string("Code_Nat", "33");
      t.set_float("Heure_locale/UT", heure);
      t.post();
    }
    auto m = platform::Table::open_or_create(banc_.installation().table("mark.db"),
                                             {{{"Nom_court", platform::FieldType::Text, 20}}, {"Nom_court"}});
    for (auto n : {"Aurore", "Borée", "Phare"}) {
      m.append();
      m.set_string("Nom_court", n);
      m.post();
    }
    // The monitoring program's stand-in records its command line.
    const auto script = banc_.donnees() / "ovantir";
    // The script appends its arguments as one line to ovantir.args per run, so the number of lines
    // counts how many times the monitoring program was started.
    std::ofstream(script) << "#!/bin/sh\necho \"$@\" >> \"" << (banc_.donnees() / "ovantir.args").string() << "\"\n";
    // Gives the owner execute permission so the script can be launched.
    fs::permissions(script, fs::perms::owner_all);
  }
  Tvoile& ouvrir() {
    voile_ = std::make_unique<Tvoile>(OptionsVoile{banc_.donnees(), Mode::Normal, {1024, 768}});
    voile_->show();
    return *voile_;
  }
  Banc banc_;
  AlvoStandIn alvo_;
  std::unique_ptr<Tvoile> voile_;
};

// The boat from sponsor.ini is chosen automatically: one start, an ini file with Aurore's +2 hours
// as "+02", and a boat-change message to alvo. The grid stays disabled until the active-boats
// message arrives.
TEST_F(FenetreNavires, ChoixAuDemarragePuisParLUtilisateur) {
  auto& v = ouvrir();
  v.TabControl1->setCurrentIndex(0);
  EXPECT_EQ(v.titre(), QStringLiteral("Gestion des navires"));
  ASSERT_TRUE(v.Navires->isVisible());
  EXPECT_EQ(v.Navires->navire_courant(), "Aurore");
  // Two seconds after the start the boat of sponsor.ini is chosen once.
  ASSERT_TRUE(attendre([&] { return fs::exists(banc_.donnees() / "ovantir.args"); }));
  EXPECT_TRUE(attendre([&] { return lire(banc_.donnees() / "ovantir.args") == "5207716\n"; }));
  EXPECT_NE(lire(banc_.donnees() / "ovantir.ini").find("dlocal=+02\r\n"), std::string::npos);
  EXPECT_TRUE(attendre([&] { return !alvo_.de(contrats::vers_alvo::kChangementNavire).empty(); }));
  EXPECT_FALSE(v.Navires->Grille->isEnabled());
  v.message({contrats::vers_repetiteurs::kNaviresActifs, 0, 0});
  EXPECT_TRUE(v.Navires->Grille->isEnabled());
  EXPECT_TRUE(v.Navires->Grille->font().bold());

  // The monitoring program runs now: it is told, not started again.
  StandIn ovantir(kTitreOvantir);
  alvo_.oublier();
  v.Navires->Grille->setCurrentCell(1, 0);
  EXPECT_EQ(v.navire(), QStringLiteral("Borée"));
  EXPECT_EQ(banc_.sponsor().read_string("Journal", "nom", ""), "Borée");
  EXPECT_TRUE(attendre([&] { return !ovantir.de(kOvantirReglages).empty(); }));
  EXPECT_NE(lire(banc_.donnees() / "ovantir.ini").find("Icon=Borée\r\n"), std::string::npos);
  QTest::mouseClick(v.Navires->Connexion, Qt::LeftButton);
  EXPECT_TRUE(attendre([&] { return !ovantir.de(kOvantirConnexion).empty(); }));
  EXPECT_EQ(lire(banc_.donnees() / "ovantir.args"), "5207716\n");
  // Sessions: Aurore's closed, Borée's open.
  auto t = platform::Table::open(banc_.installation().table("connexion.db"));
  t.last();
  EXPECT_EQ(t.as_string("Utilisateur"), "Borée");
  EXPECT_TRUE(t.is_null("Fin"));
  t.prior();
  EXPECT_EQ(t.as_string("Utilisateur"), "Aurore");
  EXPECT_FALSE(t.is_null("Fin"));
}

// The station grid has seven columns. Each edited cell is written to serveur.db at once, and the
// modem value keeps only its first 3 characters, so "GSMX" is stored as "GSM".
TEST_F(FenetreNavires, LaStationVaDansOvantirIni) {
  auto& v = ouvrir();
  v.TabControl1->setCurrentIndex(0);
  auto* s = v.Navires->Station;
  ASSERT_EQ(s->columnCount(), 7);
  s->item(0, 0)->setText(QStringLiteral("COM2"));
  s->item(0, 1)->setText(QStringLiteral("GSMX"));  // 3 characters kept
  auto t = platform::Table::open(banc_.installation().table("serveur.db"));
  t.first();
  EXPECT_EQ(t.as_string("Port_COM"), "COM2");
  EXPECT_EQ(t.as_string("Modem"), "GSM");
  QTest::mouseClick(v.Navires->Connexion, Qt::LeftButton);
  const auto ini = lire(banc_.donnees() / "ovantir.ini");
  EXPECT_NE(ini.find("modem=GSM\r\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("[Central]\r\nPort=COM2\r\n"), std::string::npos) << ini;
}

// Choosing a boat disables the grid until alvo answers. With no answer, it comes back on its own;
// `attendre` is given 30000 for that wait.
TEST_F(FenetreNavires, SansReponseDAlvoLaGrilleRevient) {
  auto& v = ouvrir();
  v.Navires->Grille->setCurrentCell(1, 0);
  EXPECT_FALSE(v.Navires->Grille->isEnabled());
  EXPECT_TRUE(attendre([&] { return v.Navires->Grille->isEnabled(); }, 30000));
}

// Active-boats messages before and after the choice re-enable the grid each time. Deleting Borée
// sets sup=OUI, removes her from mark.db and the grid, and makes Aurore current again.
TEST_F(FenetreNavires, SupprimerUnNavireEffaceSesTraces) {
  auto& v = ouvrir();
  v.TabControl1->setCurrentIndex(0);
  v.message({contrats::vers_repetiteurs::kNaviresActifs, 0, 0});
  v.Navires->Grille->setCurrentCell(1, 0);
  v.message({contrats::vers_repetiteurs::kNaviresActifs, 0, 0});
  QTest::mouseClick(v.Navires->Supprimer, Qt::LeftButton);
  EXPECT_EQ(banc_.sponsor().read_string("Journal", "sup", ""), "OUI");
  EXPECT_EQ(v.Navires->Grille->rowCount(), 1);
  auto m = platform::Table::open(banc_.installation().table("mark.db"));
  EXPECT_EQ(m.record_count(), 2);
  EXPECT_FALSE(m.locate("Nom_court", std::string("Borée")));
  EXPECT_EQ(v.navire(), QStringLiteral("Aurore"));
}

}  // namespace
}  // namespace corvel::repetiteurs::test
