#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QToolButton>

#include "alvo/charts/panneau_carte.hpp"
#include "installation.hpp"

namespace corvel::alvo::charts {
namespace {

int argc_ = 1;
char nom_[] = "test";
char* argv_[] = {nom_, nullptr};

TEST(PanneauCarte, ZoomButtonsAndCheckBoxDriveTheChart) {
  if (QApplication::instance() == nullptr) new QApplication(argc_, argv_);
  test::Installation inst;
  inst.demo();
  std::vector<int> messages;
  VueCarte vue(inst.dossier(), [&](int n) { messages.push_back(n); });
  NavigationCarte nav(vue, [&](int n) { messages.push_back(n); });
  PanneauCarte panneau(vue, nav);
  panneau.resize(820, 660);
  panneau.show();
  vue.navire = {true, {47.70, -3.36}, {}, {}, "Navire"};
  for (const char* nom : {"SpeedButton3", "SpeedButton4", "SpeedButton5", "SpeedButton6", "SpeedButton7"}) {
    ASSERT_NE(panneau.findChild<QToolButton*>(nom), nullptr) << nom;
  }
  EXPECT_EQ(panneau.findChild<QToolButton*>("SpeedButton5")->toolTip(), "Zoomer sur le navire");
  panneau.findChild<QToolButton*>("SpeedButton4")->click();
  EXPECT_EQ(vue.carte().nom, "GAVRES");
  panneau.findChild<QToolButton*>("SpeedButton6")->click();
  EXPECT_EQ(vue.carte().nom, "LORIENT");
  panneau.findChild<QToolButton*>("SpeedButton7")->click();
  EXPECT_EQ(vue.carte().nom, "BRETSUD");
  EXPECT_TRUE(messages.empty());
  // While a virtual zoom is shown the box cannot be unticked.
  panneau.findChild<QToolButton*>("SpeedButton4")->click();
  panneau.zoom_image()->setChecked(true);
  panneau.findChild<QToolButton*>("SpeedButton5")->click();
  EXPECT_EQ(vue.carte().niveau_zoom, 1);
  panneau.zoom_image()->setChecked(false);
  EXPECT_TRUE(panneau.zoom_image()->isChecked());
}

}  // namespace
}  // namespace corvel::alvo::charts
