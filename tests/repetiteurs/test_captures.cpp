// Each gauge page as the skipper sees it, on the screens the boats carry,
// drawn from a half-hour of history. Every picture must show something; with
// CORVEL_CAPTURES_DIR set they are written there for docs/ui.
#include <QApplication>
#include <QImage>
#include <QTest>

#include <cmath>
#include <cstdlib>

#include "banc.hpp"
#include "qt_application.hpp"
#include "repetiteurs/navires.hpp"
#include "repetiteurs/pages.hpp"
#include "repetiteurs/ui/courbe.hpp"
#include "repetiteurs/ui/demi_analog.hpp"
#include "repetiteurs/ui/talarmes.hpp"
#include "repetiteurs/ui/tconfiguration.hpp"
#include "repetiteurs/ui/tpcmar.hpp"
#include "alvo/intake/schemas.hpp"
#include "repetiteurs/ui/tvoile.hpp"
#include "repetiteurs/ui/vue_jauge.hpp"
#include "shared/contrats/vtrack.hpp"

namespace corvel::repetiteurs::test {
namespace {

// gtest takes ownership of this environment and sets it up before the first test, so the
// QApplication the widgets need exists before any window is built.
const auto* const kApp = ::testing::AddGlobalTestEnvironment(new QtApplication<QApplication>);

// Share of pixels that differ from the background.
double part_non_unie(const QImage& image, QRgb fond) {
  // A long counter, so a 1920 x 1080 grab (2073600 pixels) cannot overflow. The result is the
  // share of differing pixels, e.g. 96000 of an 800 x 600 grab gives 0.2.
  long differents = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != fond) ++differents;
  return static_cast<double>(differents) / (image.width() * image.height());
}

// Thirty rows a minute apart: a breeze building, engines warm, a leg to a waypoint.
void demi_heure(Banc& b) {
  // t runs from 0 on the first row to 1 on the last, so every rising value ends at its upper end.
  // The second argument falls 1740, 1680, … 0, one row per 60 units.
  for (int i = 0; i < 30; ++i) {
    const double t = i / 29.0;
    b.historique("Aurore", (29 - i) * 60,
                 {{"vent_apparent_vitesse", 12 + 6 * t + std::sin(i) * 1.5}, {"vent_apparent_origine", 40 + 5 * t},
                  {"Remonte_vent", 38.0}, {"vent_reel_vitesse", 10 + 5 * t}, {"vent_reel_origine", 250 + 10 * t},
                  {"Baro", 76.0 - 2 * t}, {"Temp_air", 18 + 2 * t}, {"Moteur_1", 1800 + 400 * t},
                  {"Moteur_2", 1750 + 380 * t}, {"Temperature_moteur_1", 70 + 15 * t},
                  {"Temperature_moteur_2", 72 + 12 * t}, {"Huile_moteur_1", 60 + 10 * t},
                  {"Huile_moteur_2", 58 + 9 * t}, {"Batterie_1", 12.6 + 0.2 * t}, {"Batterie_2", 12.4},
                  {"Batterie_3", 24.8}, {"Batterie_4", 13.1}, {"Generateur_1", 221.0}, {"Generateur_2", 218.0},
                  {"Fuel_1", 80 - 5 * t}, {"Fuel_2", 55.0}, {"Fuel_3", 20.0}, {"Eau_1", 90.0}, {"Eau_2", 45.0},
                  {"Eau_3", 10.0}, {"latitude", 47.8 + 0.01 * t}, {"longitude", -4.1 - 0.02 * t},
                  {"cap_fond", 231.0}, {"cap_surface", 225.0}, {"vitesse_fond", 6.2 + t}, {"VMG", 5.1},
                  {"vitesse_surface", 6.0 + t}, {"Vitesse_theorique", 7.4}, {"sondeur", -18 - 4 * t},
                  {"Temp_eau", 14.5}, {"Angle_barre", -6 + 8 * t}, {"WP", std::string("Glenan")}});
  }
  // The waypoint record the route page reads; its name matches the "WP" column written in every
  // history row.
  contrats::EnregistrementVtrack r;
  r.nom_wp = "Glenan";
  r.navire_wp = {4.37, 236};
  r.cap_fond = 231;
  r.xte = 0.42;
  contrats::ecrire_vtrack(b.donnees() / "vtrack.dat", r);
}

// Indexed by tab minus 4: tabs 4 to 7 give meteo, moteurs, energie, route, so the order must
// follow the tab order.
const char* const kNoms[] = {"meteo", "moteurs", "energie", "route"};

struct CasEcran {
  int largeur, hauteur;
};

// Each TEST_P below runs once per screen listed in the instantiation at the end of the file.
class Captures : public ::testing::TestWithParam<CasEcran> {};

TEST_P(Captures, ChaquePage) {
  const Ecran e{GetParam().largeur, GetParam().hauteur};
  Banc banc;
  banc.sponsor().write_string("Journal", "nom", "Aurore");
  std::vector<std::string> toutes;
  for (const auto& j : jauges()) toutes.emplace_back(j.cle);
  // Every known gauge key is chosen for this width, so each page shows as many gauges as the
  // screen allows.
  banc.choix("Aurore", e.largeur, toutes);
  demi_heure(banc);
  Tvoile v(OptionsVoile{banc.donnees(), Mode::Normal, e});
  v.show();
  for (int onglet = 4; onglet <= 7; ++onglet) {
    v.TabControl1->setCurrentIndex(onglet);
    v.rafraichir();
    QApplication::processEvents();
    ASSERT_FALSE(v.jauges_montrees().empty());
    // More gauges are chosen than any page can hold, so this bound checks that the page cuts them
    // at the screen's maximum.
    EXPECT_LE(static_cast<int>(v.jauges_montrees().size()), maximum_jauges(e));
    for (auto* j : v.jauges_montrees()) {
      EXPECT_EQ(j->etat(), Etat::Fraiche) << j->definition().cle;
      if (auto* d = dynamic_cast<Tdemi_analog*>(j)) {
        // Thirty points, one per history row written by demi_heure.
        EXPECT_EQ(d->courbe()->nombre_points(), 30);
      }
    }
    const QImage image = v.grab().toImage();
    ASSERT_FALSE(image.isNull());
    // The gauge pages are compared with a white background; over 20% of the pixels must differ
    // from it.
    EXPECT_GT(part_non_unie(image, qRgb(255, 255, 255)), 0.2);
    const QString nom = QStringLiteral("repetiteurs_%1_%2x%3")
                            .arg(QString::fromUtf8(kNoms[onglet - 4]))
                            .arg(e.largeur)
                            .arg(e.hauteur);
    // Pictures are only written when the variable is set, so normal runs leave no files behind.
    if (const char* dossier = std::getenv("CORVEL_CAPTURES_DIR")) {
      EXPECT_TRUE(image.save(QString::fromLocal8Bit(dossier) + "/" + nom + ".png")) << nom.toStdString();
    }
  }
}

// Takes the background from the bottom-right pixel, because these windows are not all white. It
// asks that only 5% of the pixels differ. The ASSERT returns from this helper only, not from the
// calling test.
void capturer(QWidget& w, const QString& nom) {
  QApplication::processEvents();
  const QImage image = w.grab().toImage();
  ASSERT_FALSE(image.isNull());
  EXPECT_GT(part_non_unie(image, image.pixel(image.width() - 1, image.height() - 1)), 0.05) << nom.toStdString();
  if (const char* dossier = std::getenv("CORVEL_CAPTURES_DIR")) {
    EXPECT_TRUE(image.save(QString::fromLocal8Bit(dossier) + "/" + nom + ".png")) << nom.toStdString();
  }
}

// Appends one log row for the boat. An active alarm gets Type 18, an inactive one 19, and AL1, AL2
// and R1 all take the same flag.
void etat_boitier(Banc& b, bool alarme) {
  auto t = platform::Table::open_or_create(b.installation().table("log.db"), alvo::intake::schema_log());
  t.append();
  t.set_string("Identification", "Aurore");
  t.set_float("Type", alarme ? 18 : 19);
  t.set_string("Nature", alarme ? "Alarme niveau 1 active" : "Alarme niveau 1 inactive");
  t.set_string("Date", shared::DateTime::now().to_table_text());
  for (auto c : {"AL1", "AL2", "R1"}) t.set_boolean(c, alarme);
  t.post();
}

TEST(CapturesFenetres, ConfigurationTableauEtPanneau) {
  Banc banc;
  banc.sponsor().write_string("Journal", "nom", "Aurore");
  banc.choix("Aurore", 1024, {"Cap_fond", "Sondeur", "vent_reel"});
  Tvoile v(OptionsVoile{banc.donnees(), Mode::Normal, {1024, 768}});
  v.show();
  // Tab 1 is the configuration page; the gauge pages use tabs 4 to 7 in the test above.
  v.TabControl1->setCurrentIndex(1);
  capturer(v, "repetiteurs_configuration");
  {
    // Three boats are added after the window is open; the kRelireNavires message that follows
    // makes it read them before the boat tab is grabbed.
    auto t = platform::Table::open_or_create(banc.installation().table("boîtier.db"), schema_boitier());
    for (auto n : {"Aurore", "Borée", "Cormoran"}) {
      t.append();
      t.set_string("Identification", n);
      t.set_string("Code_Nat", "33");
      t.set_float("Heure_locale/UT", 2);
      t.post();
    }
  }
  v.message({contrats::vers_repetiteurs::kRelireNavires, 0, 0});
  v.TabControl1->setCurrentIndex(0);
  capturer(v, "repetiteurs_navires");
  etat_boitier(banc, true);
  v.TabControl1->setCurrentIndex(3);
  capturer(v, "repetiteurs_journaux");
  // A second active row is written before the alarms tab, so the alarm light is expected on at
  // index 0.
  etat_boitier(banc, true);
  v.TabControl1->setCurrentIndex(2);
  ASSERT_TRUE(v.Alarmes->allume(0));
  capturer(v, "repetiteurs_alarmes_rouge");
  // The inactive row is written, then the test leaves for tab 9 and comes back to tab 2 before
  // expecting the light to be off.
  etat_boitier(banc, false);
  v.TabControl1->setCurrentIndex(9);
  v.TabControl1->setCurrentIndex(2);
  ASSERT_FALSE(v.Alarmes->allume(0));
  v.Alarmes->Fond->setCurrentIndex(1);
  capturer(v, "repetiteurs_alarmes_vert_multi");
  v.Alarmes->Fond->setCurrentIndex(2);
  capturer(*v.Alarmes, "repetiteurs_alarmes_moteur");
  v.ouvrir_boitier();
  auto* p = v.boitier();
  ASSERT_NE(p, nullptr);
  capturer(*p, "repetiteurs_panneau_ferme");
  // The lid moves after the click, so the test waits until its y reaches the open position before
  // the second picture.
  QTest::mouseClick(p->ouverture, Qt::LeftButton);
  ASSERT_TRUE(support::attendre([&] { return p->couvercle->y() == kCouvercleOuvert; }));
  capturer(*p, "repetiteurs_panneau_ouvert");
}

// Three screens: the large one, and the two smallest the boats carry.
INSTANTIATE_TEST_SUITE_P(Ecrans, Captures,
                         ::testing::Values(CasEcran{1920, 1080}, CasEcran{1024, 768}, CasEcran{800, 600}));

}  // namespace
}  // namespace corvel::repetiteurs::test
