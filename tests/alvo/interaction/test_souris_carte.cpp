#include <gtest/gtest.h>

#include "alvo/interaction/souris_carte.hpp"

namespace corvel::alvo::interaction {
namespace {

TEST(MarqueTouchee, StrictlyUnderTenPixelsInBothDirections) {
  const std::vector<charts::MarqueDessinee> marques{{100, 100, "A"}};
  struct Cas {
    Point p;
    bool touchee;
  };
  for (const auto& c : {Cas{{109, 100}, true}, Cas{{110, 100}, false}, Cas{{100, 91}, true}, Cas{{100, 90}, false},
                        Cas{{109, 109}, true}, Cas{{91, 110}, false}}) {
    SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
    EXPECT_EQ(marque_touchee(marques, c.p).has_value(), c.touchee);
  }
}

TEST(MarqueTouchee, NearestWinsAndTheTopOneOnATie) {
  const std::vector<charts::MarqueDessinee> marques{{100, 100, "loin"}, {105, 100, "pres"}, {107, 100, "dessus"}};
  EXPECT_EQ(marque_touchee(marques, {104, 100})->nom, "pres");
  // "pres" and "dessus" both 1 pixel away: the one drawn last is on top.
  EXPECT_EQ(marque_touchee(marques, {106, 100})->nom, "dessus");
  EXPECT_FALSE(marque_touchee({}, {0, 0}));
}

TEST(GlisserCarte, ClickOrDragDecidedAtTenPixels) {
  struct Cas {
    Point relache;
    bool clic;
  };
  for (const auto& c : {Cas{{209, 200}, true}, Cas{{210, 200}, false}, Cas{{200, 191}, true}, Cas{{200, 190}, false}}) {
    GlisserCarte g;
    g.commencer({200, 200});
    EXPECT_TRUE(g.en_cours());
    EXPECT_EQ(g.finir(c.relache), c.clic) << c.relache.x << "," << c.relache.y;
    EXPECT_FALSE(g.en_cours());
  }
}

TEST(GlisserCarte, TheViewMovesOnlyOnceThePointerLeftTheClickZone) {
  GlisserCarte g;
  g.commencer({200, 200});
  EXPECT_FALSE(g.deplacer({205, 203}));  // a shaky click does not move the chart
  EXPECT_FALSE(g.deplace());
  const auto d = g.deplacer({215, 200});
  ASSERT_TRUE(d);
  EXPECT_EQ(*d, (Point{-15, 0}));  // origin moves against the pointer, from the press
  EXPECT_TRUE(g.deplace());
  // Back inside the zone the drag goes on, step by step.
  EXPECT_EQ(*g.deplacer({203, 198}), (Point{12, 2}));
  EXPECT_FALSE(g.deplacer({203, 198}));
  EXPECT_FALSE(g.finir({210, 200}));
}

TEST(WpDeplace, MovesOnlyWhenDroppedMoreThanTenPixelsAway) {
  const WpDeplace w{"M1", {50, 50}};
  EXPECT_FALSE(w.depose_loin({60, 60}));
  EXPECT_FALSE(w.depose_loin({40, 50}));
  EXPECT_TRUE(w.depose_loin({61, 50}));
  EXPECT_TRUE(w.depose_loin({50, 39}));
}

}  // namespace
}  // namespace corvel::alvo::interaction
