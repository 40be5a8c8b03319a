// The displayed route: adding, inserting, removing and moving waypoints, and
// the refusals that leave it unchanged (missing mark, full route, bad k).
#include <gtest/gtest.h>

#include <stdexcept>

#include "../../support/temp_dir.hpp"
#include "alvo/routes/course.hpp"

namespace corvel::alvo::routes {
namespace {

// Marks A, B and C are stored in the temporary directory before each test. The route starts empty,
// and waypoints can only be added from these marks.
class CourseTest : public ::testing::Test {
 protected:
  TempDir dir_;
  navdata::Marques marques_{dir_.path()};
  t_course c_;

  void SetUp() override {
    marques_.ecrire_marque("A", "i", -1, 1, {47.0, -3.0}, "");
    marques_.ecrire_marque("B", "i", -1, 1, {47.5, -3.5}, "");
    marques_.ecrire_marque("C", "i", -1, 10, {48.0, -4.0}, "");
  }
  // Adds each name with ajouter_wp and asserts success, so a test stops at the first name that is
  // not a mark.
  void construire(std::initializer_list<const char*> noms) {
    for (auto n : noms) ASSERT_TRUE(c_.ajouter_wp(marques_, n)) << n;
  }
};

TEST_F(CourseTest, AjouterCopiesTheMarkPosition) {
  construire({"A", "C"});
  ASSERT_EQ(c_.count(), 2);
  EXPECT_EQ(c_.noms(), (std::vector<std::string>{"A", "C"}));
  EXPECT_DOUBLE_EQ(c_.positions()[1].latitude, 48.0);
  EXPECT_DOUBLE_EQ(c_.positions()[1].longitude, -4.0);
}

// A failed add or insert leaves both the names and the positions as they were, still the same
// length.
TEST_F(CourseTest, MissingMarkChangesNothing) {
  construire({"A", "B"});
  EXPECT_FALSE(c_.ajouter_wp(marques_, "X"));
  EXPECT_FALSE(c_.inserer_wp(marques_, "X", 1));
  EXPECT_EQ(c_.noms(), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(c_.positions().size(), 2u);
}

// k is the number of waypoints before the new one. With A and B, k = 1 puts C between them, while
// k = 0, k = 3 and k = -1 are refused.
TEST_F(CourseTest, InsererPlacesAfterTheKthWaypoint) {
  struct Cas {
    int k;
    bool ok;
    std::vector<std::string> attendu;
  };
  const std::vector<Cas> cas = {
      {0, false, {"A", "B"}},
      {1, true, {"A", "C", "B"}},
      {2, true, {"A", "B", "C"}},  // k = count appends
      {3, false, {"A", "B"}},
      {-1, false, {"A", "B"}},
  };
  // The route is emptied and rebuilt for each case so that insertions do not pile up. Each
  // position must be the one of the mark named at that index.
  for (const auto& x : cas) {
    c_.vider();
    construire({"A", "B"});
    EXPECT_EQ(c_.inserer_wp(marques_, "C", x.k), x.ok) << "k=" << x.k;
    EXPECT_EQ(c_.noms(), x.attendu) << "k=" << x.k;
    ASSERT_EQ(c_.positions().size(), c_.noms().size());
    for (std::size_t i = 0; i < x.attendu.size(); ++i)
      EXPECT_DOUBLE_EQ(c_.positions()[i].latitude, marques_.lire(x.attendu[i])->position.latitude);
  }
}

// With A at index 0 and index 2, moving and removing act only on index 0. The second A keeps
// latitude 47.0 and shifts to index 1.
TEST_F(CourseTest, RetirerAndDeplacerTakeTheFirstOccurrence) {
  construire({"A", "B", "A", "C"});
  EXPECT_TRUE(c_.deplacer_wp("A", {10.0, 20.0}));
  EXPECT_DOUBLE_EQ(c_.positions()[0].latitude, 10.0);
  EXPECT_DOUBLE_EQ(c_.positions()[2].latitude, 47.0);
  EXPECT_TRUE(c_.retirer_wp("A"));
  EXPECT_EQ(c_.noms(), (std::vector<std::string>{"B", "A", "C"}));
  EXPECT_DOUBLE_EQ(c_.positions()[1].latitude, 47.0);  // the second A kept its own position
  EXPECT_TRUE(c_.route_contient("A"));
  EXPECT_FALSE(c_.retirer_wp("X"));
  EXPECT_FALSE(c_.deplacer_wp("X", {1, 1}));
  EXPECT_EQ(c_.count(), 3);
  EXPECT_FALSE(c_.route_contient("X"));
}

// The route is filled to one below kMaxWaypoints with remplacer, and one more add reaches the
// limit. After that every add or insert is refused, both in the middle and at the end.
TEST_F(CourseTest, A2001stWaypointIsRefused) {
  c_.remplacer(std::vector<std::string>(kMaxWaypoints - 1, "A"),
               std::vector<shared::t_position>(kMaxWaypoints - 1, {47.0, -3.0}));
  EXPECT_TRUE(c_.ajouter_wp(marques_, "B"));
  ASSERT_EQ(c_.count(), kMaxWaypoints);
  EXPECT_FALSE(c_.ajouter_wp(marques_, "C"));
  EXPECT_FALSE(c_.inserer_wp(marques_, "C", 1));
  EXPECT_FALSE(c_.inserer_wp(marques_, "C", kMaxWaypoints));
  EXPECT_EQ(c_.count(), kMaxWaypoints);
  EXPECT_FALSE(c_.route_contient("C"));
}

// remplacer throws when names and positions differ in count or exceed kMaxWaypoints, and the route
// keeps its earlier content.
TEST_F(CourseTest, RemplacerRefusesInconsistentOrOversizedRoutes) {
  construire({"A"});
  EXPECT_THROW(c_.remplacer({"A", "B"}, {{1, 1}}), std::invalid_argument);
  EXPECT_THROW(c_.remplacer(std::vector<std::string>(kMaxWaypoints + 1, "A"),
                            std::vector<shared::t_position>(kMaxWaypoints + 1)),
               std::invalid_argument);
  EXPECT_EQ(c_.noms(), (std::vector<std::string>{"A"}));
}

}  // namespace
}  // namespace corvel::alvo::routes
