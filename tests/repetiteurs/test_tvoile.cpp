// The strip window offscreen: pages built from the boat's gauge choice, the
// widths told to alvo_exe, the gauges refreshed on 1228 from the history,
// the messages it takes, and its close.
#include <QComboBox>
#include <QTest>

#include <fstream>
#include <QTest>

#include "banc.hpp"
#include "platform/bus_client.hpp"
#include "qt_application.hpp"
#include "repetiteurs/ui/compas.hpp"
#include "repetiteurs/ui/demi_analog.hpp"
#include "repetiteurs/ui/moteur.hpp"
#include "repetiteurs/ui/tvoile.hpp"
#include "repetiteurs/ui/vue_jauge.hpp"

namespace corvel::repetiteurs::test {
namespace {

// Registers a global test environment that owns the QApplication the widgets need; the pointer is
// kept only so that the registration runs during static initialisation.
const auto* const kApp = ::testing::AddGlobalTestEnvironment(new QtApplication<QApplication>);

namespace vr = contrats::vers_repetiteurs;
namespace va = contrats::vers_alvo;
using support::attendre;

// Offscreen strip fixture: SetUp writes the boat name and a page index under the sponsor's
// "Journal" section before any window opens, and tests may overwrite them before calling ouvrir().
class Strip : public ::testing::Test {
 protected:
  void SetUp() override {
    auto s = banc_.sponsor();
    s.write_string("Journal", "nom", "Aurore");
    s.write_integer("Journal", "Index", 7);
  }

  // Builds a new window over the bench data folder and shows it; assigning to the unique_ptr
  // destroys any window opened before, so a test can reopen after changing the installation.
  Tvoile& ouvrir(Ecran e = {1024, 768}, Mode m = Mode::Normal) {
    voile_ = std::make_unique<Tvoile>(OptionsVoile{banc_.donnees(), m, e});
    voile_->show();
    return *voile_;
  }

  // The last width message an action sent: a mark posted after it arrives
  // after everything the action posted.
  platform::BusMessage largeur_apres(const std::function<void()>& action) {
    constexpr std::uint32_t kRepere = 4242;
    alvo_.oublier();
    action();
    EXPECT_TRUE(platform::post_message(contrats::kTitreAlvo, kRepere));
    EXPECT_TRUE(attendre([&] { return !alvo_.de(kRepere).empty(); }));
    return alvo_.derniere_largeur().value_or(platform::BusMessage{});
  }

  // Keys of the shown gauges in the order the window lays them out.
  std::vector<std::string> cles_montrees() const {
    std::vector<std::string> r;
    for (auto* v : voile_->jauges_montrees()) r.emplace_back(v->definition().cle);
    return r;
  }

  Banc banc_;
  AlvoStandIn alvo_;
  std::unique_ptr<Tvoile> voile_;
};

TEST_F(Strip, PageRouteDansLOrdreEtLargeurDonneeAAlvo) {
  // The choice is given in one order and shown in another: the page, not the choice list, decides
  // the order.
  banc_.choix("Aurore", 1024, {"Sondeur", "Vitesse_fond", "Cap_fond", "Ecart_de_route"});
  const auto m = largeur_apres([&] { ouvrir(); });
  EXPECT_EQ(voile_->titre(), QStringLiteral("Répétiteurs Route"));
  EXPECT_EQ(voile_->etiquette_page(), 4);
  EXPECT_EQ(cles_montrees(), (std::vector<std::string>{"Cap_fond", "Ecart_de_route", "Vitesse_fond", "Sondeur"}));
  // 1024 x 768, four gauges: two columns from x 500, the main window 495 wide.
  EXPECT_EQ(m.wparam, 0);
  // The main window is given 495 pixels; the strip takes the rest, 1024 - 495 = 529 wide, from x
  // 495 at full height.
  EXPECT_EQ(m.lparam, 495);
  EXPECT_EQ(voile_->geometry(), QRect(495, 0, 529, 768));
  const auto montrees = voile_->jauges_montrees();
  EXPECT_EQ(montrees[0]->pos(), QPoint(5, 23));
  // The fourth gauge sits 232 pixels right of the first at the same top.
  EXPECT_EQ(montrees[3]->pos(), QPoint(5 + 232, 23));
  // The tab column ends at x 54, so it is 55 wide, and its parent sits at 529 - 55 = 474, flush
  // with the strip's right edge.
  EXPECT_EQ(voile_->TabControl1->geometry().right(), 54);
  EXPECT_EQ(voile_->TabControl1->parentWidget()->x(), 529 - 55);
}

TEST_F(Strip, Rafraichir1228DepuisLaDerniereLigneDuNavire) {
  banc_.choix("Aurore", 1024, {"Sondeur", "Vitesse_fond", "Cap_fond"});
  // An older row for Aurore, then a newer Aurore row and a Borée row written after opening: the
  // refresh must read Aurore's newest row, not the newest row overall.
  banc_.historique("Aurore", 60, {{"Sondeur", -8.0}, {"vitesse_fond", 5.0}, {"cap_fond", 100.0}});
  auto& v = ouvrir();
  banc_.historique("Aurore", 5,
                   {{"Sondeur", -12.0}, {"vitesse_fond", 6.5}, {"VMG", 4.0}, {"cap_fond", 123.4},
                    {"latitude", 47.5}, {"longitude", -4.25}});
  banc_.historique("Borée", 1, {{"Sondeur", -99.0}});
  // A handled message returns 1.
  EXPECT_EQ(v.message({vr::kRafraichirJauges, 0, 0}), 1);
  // Depth -12 is shown as "12 m", speed with a decimal comma, and heading 123.4 rounded to "123
  // °".
  EXPECT_EQ(v.vue("Sondeur")->texte(), QStringLiteral("12 m"));
  EXPECT_EQ(v.vue("Vitesse_fond")->texte(), QStringLiteral("6,5"));
  EXPECT_EQ(v.vue("Cap_fond")->texte(), QStringLiteral("123 \u00B0"));
  // VMG from the same row sets the green mark of the speed gauge.
  EXPECT_EQ(static_cast<TMoteur*>(v.vue("Vitesse_fond"))->vert(), 4.0);
  EXPECT_EQ(static_cast<TCompas*>(v.vue("Cap_fond"))->bord(), bord_rose(123.4));
  // The compass position text carries the latitude 47.5.
  EXPECT_TRUE(static_cast<TCompas*>(v.vue("Cap_fond"))->position().contains("47"));
  // Depth is stored negated: lowest -12, highest 0 (the start of its scale).
  const auto* sondeur = static_cast<Tdemi_analog*>(v.vue("Sondeur"));
  // The depth gauge's extremes follow the stored negated value, so the lowest seen is -12.
  EXPECT_EQ(sondeur->extremes().plus_bas(), -12);
  EXPECT_EQ(sondeur->extremes().plus_haut(), 0);
}

TEST_F(Strip, UnSondeurMuetGardeSaDerniereValeurGrisee) {
  banc_.choix("Aurore", 1024, {"Sondeur", "Vitesse_fond"});
  // The depth exists only in the older row; the newer row lacks it. The gauge keeps 7 m but is
  // marked Perimee and greyed, while speed from the newer row is Fraiche.
  banc_.historique("Aurore", 600, {{"Sondeur", -7.0}, {"vitesse_fond", 5.0}});
  banc_.historique("Aurore", 5, {{"vitesse_fond", 5.5}});
  auto& v = ouvrir();
  v.message({vr::kRafraichirJauges, 0, 0});
  EXPECT_EQ(v.vue("Sondeur")->texte(), QStringLiteral("7 m"));
  EXPECT_EQ(v.vue("Sondeur")->etat(), Etat::Perimee);
  EXPECT_TRUE(v.vue("Sondeur")->grisee());
  EXPECT_EQ(v.vue("Vitesse_fond")->etat(), Etat::Fraiche);
}

TEST_F(Strip, SansValeurLaJaugeEstVideEtPasAZero) {
  banc_.choix("Aurore", 1024, {"Sondeur", "Vitesse_fond"});
  banc_.historique("Aurore", 5, {{"vitesse_fond", 5.5}});
  auto& v = ouvrir();
  v.message({vr::kRafraichirJauges, 0, 0});
  // No row ever held a depth: the gauge shows the dash and is Absente, never "0 m".
  EXPECT_EQ(v.vue("Sondeur")->texte(), kTiret);
  EXPECT_EQ(v.vue("Sondeur")->etat(), Etat::Absente);
}

TEST_F(Strip, LaPageSeGriseQuandLes1228CessentEtRevientAuSuivant) {
  // With Perime set to 1 under Journal, the page greys within attendre's wait once 1228 stops, and
  // the next 1228 clears it.
  banc_.sponsor().write_integer("Journal", "Perime", 1);
  banc_.choix("Aurore", 1024, {"Vitesse_fond"});
  banc_.historique("Aurore", 0, {{"vitesse_fond", 5.5}});
  auto& v = ouvrir();
  v.message({vr::kRafraichirJauges, 0, 0});
  EXPECT_FALSE(v.page_grisee());
  EXPECT_TRUE(attendre([&] { return v.page_grisee(); }));
  EXPECT_TRUE(v.vue("Vitesse_fond")->grisee());
  v.message({vr::kRafraichirJauges, 0, 0});
  EXPECT_FALSE(v.page_grisee());
}

TEST_F(Strip, UneColonneIllisibleNeGateQueSaJauge) {
  banc_.choix("Aurore", 1024, {"Vitesse_fond", "Temperature_eau"});
  banc_.historique("Aurore", 5, {{"vitesse_fond", 5.5}, {"Temp_eau", 12.0}});
  // Overwrites the temperature column with text that is not a number; only the temperature gauge
  // turns Invalide and the speed is still shown.
  banc_.sql_historique("UPDATE {t} SET Temp_eau = 'froide'");
  auto& v = ouvrir();
  v.message({vr::kRafraichirJauges, 0, 0});
  EXPECT_EQ(v.vue("Temperature_eau")->etat(), Etat::Invalide);
  EXPECT_EQ(v.vue("Vitesse_fond")->texte(), QStringLiteral("5,5"));
}

TEST_F(Strip, VentAppuyeA360PointeEnHaut) {
  // With page index 4 the window opens on the page titled "Répétiteurs Météo".
  banc_.sponsor().write_integer("Journal", "Index", 4);
  banc_.choix("Aurore", 1024, {"vent_reel", "vent_apparent"});
  banc_.historique("Aurore", 5,
                   {{"vent_reel_origine", 360.0}, {"vent_reel_vitesse", 12.0}, {"vent_apparent_origine", 360.0},
                    {"vent_apparent_vitesse", 15.0}, {"Remonte_vent", 40.0}});
  auto& v = ouvrir();
  EXPECT_EQ(v.titre(), QStringLiteral("Répétiteurs Météo"));
  v.message({vr::kRafraichirJauges, 0, 0});
  const auto* reel = static_cast<TMoteur*>(v.vue("vent_reel"));
  // A wind from 360 must give the same dial point as the upward needle the test expects.
  EXPECT_EQ(pointe_cadran(reel->definition().echelle, reel->aiguille()), (Pointe{0, 100}));
  const auto* apparent = static_cast<TMoteur*>(v.vue("vent_apparent"));
  EXPECT_EQ(apparent->texte(), QStringLiteral("15"));
  // Remonte_vent 40 sets the green mark at 40 and the red mark at 360 - 40 = 320.
  EXPECT_EQ(apparent->vert(), 40);
  EXPECT_EQ(apparent->rouge(), 320);
}

// One tab case: the tab index to select, the expected wparam of the width message, the expected
// alvo width as an offset from the screen's right edge, the expected strip width, and the page
// label.
struct CasOnglet {
  int onglet;
  std::int64_t wparam;
  int largeur_alvo_depuis_bord;  // screen width minus this
  int largeur_bandeau;
  int page;
};

class Onglets : public Strip, public ::testing::WithParamInterface<CasOnglet> {};

// Selecting each of these tabs folds the strip to the 55-pixel tab column with no gauge shown, and
// tells alvo_exe its width.
TEST_P(Onglets, ReplierDonneLaLargeur) {
  banc_.choix("Aurore", 1024, {"Sondeur"});
  auto& v = ouvrir();
  const auto m = largeur_apres([&] { v.TabControl1->setCurrentIndex(GetParam().onglet); });
  EXPECT_EQ(m.wparam, GetParam().wparam);
  EXPECT_EQ(m.lparam, 1024 - GetParam().largeur_alvo_depuis_bord);
  EXPECT_EQ(v.width(), GetParam().largeur_bandeau);
  EXPECT_TRUE(v.jauges_montrees().empty());
  EXPECT_EQ(v.etiquette_page(), GetParam().page);
}

// Tab 8 folds beside the approach display (wparam 1, screen - 360); 9 folds;
// the energy page with nothing checked keeps the tab column only.
INSTANTIATE_TEST_SUITE_P(Strip, Onglets,
                         ::testing::Values(CasOnglet{8, 1, 360, 55, 0}, CasOnglet{9, 0, 60, 55, 0},
                                           CasOnglet{6, 0, 60, 55, 1}));

// A choice saved for 1920 does not apply at 1024, so the strip keeps only its 55-pixel tab column.
TEST_F(Strip, UnChoixFaitPourUnAutreEcranNeMontreRien) {
  banc_.choix("Aurore", 1920, {"Sondeur", "Cap_fond"});
  auto& v = ouvrir();
  EXPECT_TRUE(v.jauges_montrees().empty());
  EXPECT_EQ(v.width(), 55);
}

TEST_F(Strip, PetitEcranBorneLeNombreDeJauges) {
  // 1280 x 720 holds two rows: at most four gauges, none below the screen.
  banc_.choix("Aurore", 1280,
              {"Cap_fond", "Ecart_de_route", "Vitesse_fond", "Cap_surface", "Vitesse_surface", "Sondeur"});
  // At 1280 x 720 only four of the six chosen gauges are laid out, each ending inside the screen.
  auto& v = ouvrir({1280, 720});
  EXPECT_EQ(v.maximum(), 4);
  ASSERT_EQ(v.jauges_montrees().size(), 4u);
  for (auto* j : v.jauges_montrees()) EXPECT_LE(j->geometry().bottom(), 720);
}

TEST_F(Strip, MessagesDesBoutonsEtDesImages) {
  auto& v = ouvrir();
  // The position button stays hidden until the show-position message.
  EXPECT_FALSE(v.BitBtn2->isVisible());
  v.message({vr::kMontrerPosition, 0, 0});
  EXPECT_TRUE(v.BitBtn2->isVisible());
  v.message({vr::kCacherOnglets, 0, 0});
  EXPECT_FALSE(v.TabControl1->isVisible());
  v.message({vr::kMontrerOnglets, 0, 0});
  EXPECT_TRUE(v.TabControl1->isVisible());
  v.message({vr::kMontrerAlerte, 0, 0});
  EXPECT_TRUE(v.Image3->isVisible());
  v.message({vr::kCacherAlerte, 0, 0});
  EXPECT_FALSE(v.Image3->isVisible());
  // An unhandled message returns 0.
  EXPECT_EQ(v.message({vr::kAlarme, 0, 0}), 0);  // 1124 is not for the strip
  alvo_.oublier();
  v.message({vr::kJournalFerme, 0, 0});  // the logbook handshake goes on to alvo_exe
  EXPECT_TRUE(attendre([&] { return !alvo_.de(va::kRafraichirJournal).empty(); }));
  // The logbook handshake leaves the boat name unchanged.
  EXPECT_EQ(v.navire(), QStringLiteral("Aurore"));
}

TEST_F(Strip, BoutonPositionAppelleLeNavire) {
  auto& v = ouvrir();
  v.message({vr::kMontrerPosition, 0, 0});
  alvo_.oublier();
  // Clicking the position button sends a call-boat message to alvo_exe and leaves the sponsor's
  // boat name as it was.
  QTest::mouseClick(v.BitBtn2, Qt::LeftButton);
  EXPECT_TRUE(attendre([&] { return !alvo_.de(va::kAppelNavire).empty(); }));
  EXPECT_EQ(banc_.sponsor().read_string("Journal", "nom", ""), "Aurore");
}

TEST_F(Strip, LaCarteDuSponsorNeRenvoiePas1125) {
  auto& v = ouvrir();
  banc_.sponsor().write_string("Journal", "Carte", "Brest");
  alvo_.oublier();
  // Taking the chart from the sponsor fills the combo box; each new name is added, so after two
  // names the box holds two items.
  v.message({vr::kCarteSponsor, 0, 0});
  EXPECT_EQ(v.ComboBox1->currentText(), QStringLiteral("Brest"));
  banc_.sponsor().write_string("Journal", "Carte", "Sans_nom");
  v.message({vr::kCarteSponsor, 0, 0});
  EXPECT_EQ(v.ComboBox1->currentText(), QStringLiteral("Sans_nom"));
  EXPECT_EQ(v.ComboBox1->count(), 2);
  // A bus round trip proves the 1224s posted nothing before it.
  v.BitBtn2->show();
  // The click posts a call-boat message; once it has arrived, anything the two chart messages had
  // posted earlier would have arrived too.
  QTest::mouseClick(v.BitBtn2, Qt::LeftButton);
  ASSERT_TRUE(attendre([&] { return !alvo_.de(va::kAppelNavire).empty(); }));
  EXPECT_TRUE(alvo_.de(va::kChargerCarteTxt).empty());
}

TEST_F(Strip, ChoisirUneCarteEcritCarteTxtEtPoste1125) {
  banc_.sponsor().write_string("Journal", "Carte", "Brest");
  auto& v = ouvrir();
  banc_.sponsor().write_string("Journal", "Carte", "Glenan");
  v.message({vr::kCarteSponsor, 0, 0});
  alvo_.oublier();
  v.ComboBox1->setFocus();
  // Glenan was added after Brest, so Up moves back to Brest, a change the user made, which writes
  // carte.txt and posts 1125.
  QTest::keyClick(v.ComboBox1, Qt::Key_Up);  // the user picks the other chart
  EXPECT_TRUE(attendre([&] { return !alvo_.de(va::kChargerCarteTxt).empty(); }));
  std::ifstream in(banc_.donnees() / "carte.txt");
  std::string ligne;
  std::getline(in, ligne);
  // carte.txt ends its lines with CR LF and getline strips only the LF, hence the trailing "\r".
  EXPECT_EQ(ligne, "Brest\r");
}

TEST_F(Strip, FermerRendLaLargeurEtNoteLaSession) {
  banc_.choix("Aurore", 1024, {"Sondeur"});
  auto& v = ouvrir();
  // The tab index selected at close is written back to the sponsor's Index, here 5.
  v.TabControl1->setCurrentIndex(5);
  const auto m = largeur_apres([&] { v.message({vr::kFermer, 0, 0}); });
  // Closing gives alvo_exe the full screen width back, 1024.
  EXPECT_EQ(m.lparam, 1024);
  EXPECT_EQ(banc_.sponsor().read_integer("Journal", "Index", -1), 5);
  auto t = platform::Table::open(banc_.installation().table("connexion.db"));
  ASSERT_EQ(t.record_count(), 1);
  t.first();
  EXPECT_EQ(t.as_string("Utilisateur"), "Aurore");
  // The session's row in connexion.db now has an end time.
  EXPECT_FALSE(t.is_null("Fin"));
}

// A stand-in of the GSM program in the data folder, recording its command line.
void gsm_installe(const fs::path& dossier) {
  // Writes a shell script that appends its arguments, one call per line, to gsm.args.
  const auto script = dossier / "alvo_gsm";
  std::ofstream(script) << "#!/bin/sh\necho \"$@\" >> \"" << (dossier / "gsm.args").string() << "\"\n";
  // owner_all includes the execute bit, so the script can be run.
  fs::permissions(script, fs::perms::owner_all);
}

std::string lire(const fs::path& f) {
  // Reads the whole file in binary so the test can compare exact bytes.
  std::ifstream in(f, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(Strip, BoutonGsmDemarreLeProgrammeAvecLeJeton) {
  auto& sans = ouvrir();
  EXPECT_FALSE(sans.b_gsm->isVisible());
  // The first window was built without the GSM program and hides the button, so a new window is
  // opened once the script is installed.
  voile_.reset();
  gsm_installe(banc_.donnees());
  auto& v = ouvrir();
  ASSERT_TRUE(v.b_gsm->isVisible());
  QTest::mouseClick(v.b_gsm, Qt::LeftButton);
  // Waits until the script has recorded exactly one call with the expected token as its argument
  // line.
  EXPECT_TRUE(attendre([&] { return lire(banc_.donnees() / "gsm.args") == "5207716\n"; }));
}

TEST_F(Strip, ModeFlotteSansQuitterEtGsmDemarreAvecLeJetonDeFlotte) {
  gsm_installe(banc_.donnees());
  // In fleet mode the Quitter button is hidden and the GSM program starts by itself at opening,
  // with a different token than the button gives.
  auto& v = ouvrir({1024, 768}, Mode::Flotte);
  EXPECT_FALSE(v.Quitter->isVisible());
  EXPECT_TRUE(attendre([&] { return lire(banc_.donnees() / "gsm.args") == "5207717\n"; }));
}

TEST_F(Strip, MinimiserEntraineAlvoEtVevizode) {
  StandIn vevizode(contrats::kTitreVevizode);
  auto& v = ouvrir();
  alvo_.oublier();
  v.setWindowState(Qt::WindowMinimized);
  // Minimising sends alvo_exe a minimise and vevizode a hide; restoring sends a restore and a
  // show.
  EXPECT_TRUE(attendre([&] { return !alvo_.de(platform::kBusMinimise).empty(); }));
  EXPECT_TRUE(attendre([&] { return !vevizode.de(platform::kBusHide).empty(); }));
  v.setWindowState(Qt::WindowNoState);
  EXPECT_TRUE(attendre([&] { return !alvo_.de(platform::kBusRestore).empty(); }));
  EXPECT_TRUE(attendre([&] { return !vevizode.de(platform::kBusShow).empty(); }));
}

}  // namespace
}  // namespace corvel::repetiteurs::test
