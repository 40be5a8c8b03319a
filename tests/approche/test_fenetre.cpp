// The window Tdetails offscreen over real tables: message 1124 redraws, the
// panel "ALARME DETECTION" alternates its reds from one redraw to the next
// and sounds only when asked and never at anchor, the scale buttons and the
// settings group act as the skipper uses them, the docked form's place. With
// CORVEL_CAPTURES_DIR set, the floating and docked forms are pictured there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>

#include <cstdlib>

#include "approche/ui/tdetails.hpp"
#include "banc.hpp"
#include "platform/registry.hpp"
#include "qt_application.hpp"
#include "shared/contrats/messages.hpp"

namespace corvel::approche::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new QtApplication<QApplication>);

constexpr double kSeconde = 1.0 / 86400.0;
constexpr double kT0 = 46000.5;
const t_position kNavire{47.65, -3.43};
const ui::Taille kEcran{1280, 800};
const platform::BusMessage k1124{contrats::vers_vevizode::kRedessiner, 0, 0};

// Pixels close to a colour.
int pixels(const QImage& image, QColor c) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor p = image.pixelColor(x, y);
      if (std::abs(p.red() - c.red()) < 40 && std::abs(p.green() - c.green()) < 40 && std::abs(p.blue() - c.blue()) < 40)
        ++n;
    }
  return n;
}

class Fenetre : public ::testing::Test {
 protected:
  // Own ship north at 6 kn toward "Glenan" 3 nm ahead; "MMSI 1" southbound
  // 1.5 nm ahead (CPA 0 in 7.5 min), "MMSI 2" 2 nm on the beam going away,
  // a buoy.
  void trafic(const std::string& wp = "Glenan") {
    const auto pos_wp = decaler(kNavire, 10, 3.0);
    b_.route(kNavire, 0, 6.0, wp, wp == "Mouillage" ? decaler(kNavire, 0, 0.01) : pos_wp, kT0);
    b_.marque("Glenan", pos_wp, 1);
    b_.marque("Bouee", decaler(kNavire, 320, 1.2), 2);
    const auto p1 = decaler(kNavire, 5, 1.5), p2 = decaler(kNavire, 80, 2.0);
    b_.marque("MMSI 1", p1, 8);
    b_.marque("MMSI 2", p2, 8);
    b_.vessel("MMSI 1", p1, 5.0, 1.5, kT0, 6.0, 180.0);
    b_.vessel("MMSI 2", p2, 80.0, 2.0, kT0, 7.0, 90.0);
  }
  template <class W>
  W* enfant(ui::Tdetails& f, const char* nom) {
    auto* w = f.findChild<W*>(QString::fromLatin1(nom));
    EXPECT_NE(w, nullptr) << nom;
    return w;
  }
  // On the box itself: a check box stretched by its row takes clicks only
  // on its indicator and text.
  void cocher(ui::Tdetails& f, const char* nom) {
    auto* c = enfant<QCheckBox>(f, nom);
    QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(6, c->height() / 2));
    EXPECT_TRUE(c->isChecked()) << nom;
  }
  void capturer(ui::Tdetails& f, const char* nom) {
    QApplication::processEvents();
    const QImage image = f.grab().toImage();
    EXPECT_GT(pixels(image, Qt::red), 20) << nom;
    EXPECT_GT(pixels(image, QColor(0, 255, 0)), 20) << nom;
    if (const char* d = std::getenv("CORVEL_CAPTURES_DIR"))
      image.save(QString::fromLocal8Bit(d) + "/" + QString::fromLatin1(nom) + ".png");
  }

  Banc b_;
  ::TempDir config_;
  platform::Registry registre_{config_.path() / "registry.db"};
};

TEST_F(Fenetre, RedrawOn1124WithBlinkingPanelAndSoundWhenAsked) {
  trafic();
  ui::Tdetails f(b_.dossier(), Forme::Flottante, kEcran, registre_);
  f.montrer();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
  const int avant = f.redessins();
  f.message(k1124);
  EXPECT_EQ(f.redessins(), avant + 1);
  EXPECT_TRUE(f.alarme_visible());
  const QColor premiere = f.couleur_alarme();
  f.message(k1124);
  const QColor seconde = f.couleur_alarme();
  EXPECT_NE(premiere, seconde);
  EXPECT_TRUE((premiere == QColor(Qt::red) && seconde == QColor(215, 0, 0)) ||
              (seconde == QColor(Qt::red) && premiere == QColor(215, 0, 0)));
  EXPECT_EQ(f.sons_demandes(), 0);  // "Alarme détection" unticked
  cocher(f, "AlarmeDetection");
  f.message(k1124);
  EXPECT_EQ(f.sons_demandes(), 1);
  // The danger and the label are those of the scene drawn.
  ASSERT_EQ(f.scene().cibles.size(), 2u);
  for (const auto& c : f.scene().cibles) EXPECT_EQ(c.danger, c.nom == "MMSI 1") << c.nom;
  EXPECT_TRUE(enfant<QLabel>(f, "RouteASuivre")->text().startsWith(QStringLiteral("Route à suivre : 10°")));
  // The floating picture at 5 nm with the ordinary marks.
  QTest::mouseClick(enfant<QRadioButton>(f, "Echelle5"), Qt::LeftButton);
  cocher(f, "Marques");
  capturer(f, "vevizode_flottant");
  // Other messages do nothing.
  const int n = f.redessins();
  f.message({1125, 0, 0});
  EXPECT_EQ(f.redessins(), n);
}

TEST_F(Fenetre, AtAnchorNoPanelAndNoSound) {
  trafic("Mouillage");
  ui::Tdetails f(b_.dossier(), Forme::Flottante, kEcran, registre_);
  f.montrer();
  QTest::mouseClick(enfant<QRadioButton>(f, "Echelle5"), Qt::LeftButton);
  cocher(f, "AlarmeDetection");
  f.message(k1124);
  f.message(k1124);
  EXPECT_FALSE(f.alarme_visible());
  EXPECT_EQ(f.sons_demandes(), 0);
  EXPECT_FALSE(f.scene().cibles.empty());
}

TEST_F(Fenetre, ScaleButtonsBarAndAuto) {
  trafic();
  ui::Tdetails f(b_.dossier(), Forme::Flottante, kEcran, registre_);
  f.montrer();
  auto* barre = enfant<QScrollBar>(f, "ScrollBar1");
  auto* rayon = enfant<QLabel>(f, "Rayon");
  EXPECT_TRUE(enfant<QRadioButton>(f, "Auto")->isChecked());
  EXPECT_FALSE(barre->isVisible());
  EXPECT_EQ(barre->value(), 80);  // 3 nm: 20 + 60
  EXPECT_EQ(rayon->text(), QStringLiteral("Rayon : 4 nm"));
  const int avant = f.redessins();
  QTest::mouseClick(enfant<QRadioButton>(f, "Echelle5"), Qt::LeftButton);
  EXPECT_TRUE(barre->isVisible());
  EXPECT_EQ(barre->value(), 100);
  EXPECT_EQ(rayon->text(), QStringLiteral("Rayon : 5 nm"));
  EXPECT_EQ(f.redessins(), avant + 1);
  QTest::mouseClick(enfant<QRadioButton>(f, "Echelle20"), Qt::LeftButton);
  EXPECT_EQ(f.scene().pas_anneaux, 5.0);
  EXPECT_EQ(rayon->text(), QStringLiteral("Rayon : 20 nm"));
  barre->setValue(9);
  EXPECT_EQ(rayon->text(), QStringLiteral("Rayon : 0,45 nm"));
  QTest::mouseClick(enfant<QRadioButton>(f, "Auto"), Qt::LeftButton);
  EXPECT_FALSE(barre->isVisible());
  EXPECT_EQ(barre->value(), 80);
  // "Marques" adds the ordinary marks.
  EXPECT_TRUE(f.scene().marques.empty());
  cocher(f, "Marques");
  EXPECT_FALSE(f.scene().marques.empty());
}

TEST_F(Fenetre, SettingsGroupStoresWholeValues) {
  trafic();
  registre_.write_integer(platform::kKeyCorvel, platform::kSectionAlvo, "ecart_dth", 90);
  ui::Tdetails f(b_.dossier(), Forme::Flottante, kEcran, registre_);
  f.montrer();
  auto* bouton = enfant<QPushButton>(f, "Parametres");
  auto* groupe = enfant<QGroupBox>(f, "GroupeDetection");
  EXPECT_EQ(groupe->title(), QStringLiteral("Détection risque de collision"));
  EXPECT_FALSE(groupe->isVisible());
  QTest::mouseClick(bouton, Qt::LeftButton);
  EXPECT_FALSE(bouton->isVisible());
  EXPECT_TRUE(groupe->isVisible());
  auto* rel = enfant<QSpinBox>(f, "ecart_relevement");
  auto* dth = enfant<QSpinBox>(f, "ecart_dth");
  EXPECT_EQ(rel->value(), 1);
  EXPECT_EQ(dth->value(), 90);
  EXPECT_EQ(rel->maximum(), 20);
  EXPECT_EQ(dth->maximum(), 300);
  rel->setValue(4);
  dth->setValue(120);
  QTest::mouseClick(enfant<QPushButton>(f, "OK"), Qt::LeftButton);
  EXPECT_FALSE(groupe->isVisible());
  EXPECT_TRUE(bouton->isVisible());
  EXPECT_EQ(registre_.read_integer(platform::kKeyCorvel, platform::kSectionAlvo, "ecart_relevement", 0), 4);
  EXPECT_EQ(registre_.read_integer(platform::kKeyCorvel, platform::kSectionAlvo, "ecart_dth", 0), 120);
  EXPECT_EQ(f.reglages().ecart_dth, 120);
}

TEST_F(Fenetre, DockedFormTopRightWithoutBorder) {
  trafic();
  ui::Tdetails f(b_.dossier(), Forme::Amarree, kEcran, registre_);
  f.montrer();
  EXPECT_TRUE(f.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(f.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(f.geometry(), QRect(kEcran.largeur - 360, 0, 302, 314));
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Vevizode"));
  f.message(k1124);
  QApplication::processEvents();
  EXPECT_EQ(f.size(), QSize(302, 314));  // the layout fits the docked place
  capturer(f, "vevizode_ancre");

  ui::Tdetails flottante(b_.dossier(), Forme::Flottante, kEcran, registre_);
  EXPECT_FALSE(flottante.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(flottante.windowFlags() & Qt::WindowStaysOnTopHint);
}

}  // namespace
}  // namespace corvel::approche::test
