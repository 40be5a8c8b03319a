// The repeater strip as it starts beside the main window: its width (1124)
// and ship change (1128) arrive before or after the first position, and the
// ship stays on the most detailed chart at its position.
#include <QTest>

#include "scenario.hpp"

namespace corvel::scenarios {
namespace {

class Tx25Repetiteurs : public Scenario {};

TEST_F(Tx25Repetiteurs, TheStripNarrowingTheWindowBeforeTheFirstPositionKeepsTheDetailedChart) {
  session_ = std::make_unique<Session>(alvo::session::Mode::Normal, donnees_);
  ASSERT_TRUE(session_->creer());
  session_->montrer();
  const std::string avant = s().vue().carte().nom;
  ASSERT_NE(avant, "Map");
  // The strip docks before the first read of the GPS has drawn the ship:
  // the chart's picture narrows (here directly, whatever the window's
  // minimum width on this screen).
  ASSERT_FALSE(s().vue().navire.connu);
  auto& image = image_carte();
  image.resize(image.width() - 250, image.height());
  EXPECT_EQ(s().vue().carte().vue_largeur, image.width());
  EXPECT_EQ(s().vue().carte().nom, avant);
  s().crochet().traiter({1128, 0, 0});
  EXPECT_EQ(s().vue().carte().nom, avant);
  s().boucle().tick_pre_lecture();
  EXPECT_EQ(s().vue().carte().nom, avant);
}

TEST_F(Tx25Repetiteurs, AfterTheFirstPositionTheStripAndItsShipChangeKeepTheChart) {
  ouvrir();
  const std::string avant = s().vue().carte().nom;
  ASSERT_NE(avant, "Map");
  s().crochet().traiter({1128, 0, 0});
  EXPECT_EQ(s().vue().carte().nom, avant);
  EXPECT_EQ(s().crochet().traiter({1124, 0, 700}), 1);
  QTest::qWait(50);
  cycle();
  EXPECT_EQ(s().vue().carte().nom, avant);
  // With the magnifier docked beside it (wParam 1).
  EXPECT_EQ(s().crochet().traiter({1124, 1, 700}), 1);
  QTest::qWait(50);
  cycle();
  EXPECT_EQ(s().vue().carte().nom, avant);
}

}  // namespace
}  // namespace corvel::scenarios
