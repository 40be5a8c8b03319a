#include <gtest/gtest.h>

#include "alvo/charts/carte.hpp"
#include "alvo/charts/choix_carte.hpp"

namespace corvel::alvo::charts {
namespace {

FicheCarte f(const char* nom, double haut, double gauche, double bas, double droite, const char* fichier,
             int codage = 0) {
  FicheCarte r;
  r.nom = nom;
  r.haut_lat = haut;
  r.haut_long = gauche;
  r.bas_lat = bas;
  r.bas_long = droite;
  r.largeur = 800;
  r.hauteur = 600;
  r.fichier = fichier;
  r.codage = codage;
  return r;
}

const shared::t_position kNavire{47.68, -3.36};

std::vector<FicheCarte> catalogue() {
  return {f("Monde", 80, -180, -80, 180, "monde.bmp"),        f("Map", 80, -180, -80, 180, "map.bmp"),
          f("LARGE", 49, -6, 46, -1, "large.bmp"),            f("A", 48, -4, 47, -3, "a.bmp"),
          f("B", 48, -4, 47, -3, "b.bmp"),                    f("FIN", 47.72, -3.4, 47.68, -3.33, "fin.bmp"),
          f("AILLEURS", 50, 0, 49, 1, "ailleurs.bmp"),        f("SAT", 47.73, -3.42, 47.68, -3.32, "sat.jpg", -2)};
}

t_carte courante(const char* fichier, double ecart, int niveau = 0) {
  t_carte c;
  c.fichier = fichier;
  c.ecart_long = ecart;
  c.niveau_zoom = niveau;
  return c;
}

TEST(ChoixCarte, ZoomMaximumTakesTheSmallestSpanAndTheLaterRecordOnTies) {
  auto liste = catalogue();
  EXPECT_EQ(carte_zoom_maxi(liste, courante("", 0), kNavire, false).nom, "FIN");
  // Two equal spans containing the ship: the later record.
  EXPECT_EQ(carte_zoom_maxi(liste, courante("", 0), {47.5, -3.9}, false).nom, "B");
}

TEST(ChoixCarte, ZoomOneStepTakesTheLargestSmallerSpanAndTheEarlierRecordOnTies) {
  auto liste = catalogue();
  EXPECT_EQ(carte_zoom(liste, courante("large.bmp", 5), kNavire, false).nom, "A");
  EXPECT_EQ(carte_zoom(liste, courante("a.bmp", 1), kNavire, false).nom, "FIN");
  // No chart at all: any chart is smaller than "nothing".
  EXPECT_EQ(carte_zoom(liste, courante("", 0), kNavire, false).nom, "Monde");
  EXPECT_FALSE(carte_zoom(liste, courante("fin.bmp", liste[5].ecart()), kNavire, false).trouve());
}

TEST(ChoixCarte, ZoomOutNeverPicksTheWorldMaps) {
  auto liste = catalogue();
  EXPECT_EQ(carte_dezoom(liste, courante("fin.bmp", 0.07), kNavire, false).nom, "A");
  EXPECT_FALSE(carte_dezoom(liste, courante("large.bmp", 5), kNavire, false).trouve());
  EXPECT_EQ(carte_dezoom_maxi(liste, courante("fin.bmp", 0.07), kNavire, false).nom, "LARGE");
  const ChoixCarte deja = carte_dezoom_maxi(liste, courante("large.bmp", 5), kNavire, false);
  EXPECT_EQ(deja.nom, "LARGE");
  EXPECT_FALSE(deja.different);
}

TEST(ChoixCarte, SatellitePicturesOnlyWhenAskedFor) {
  auto liste = catalogue();
  EXPECT_EQ(carte_zoom_maxi(liste, courante("", 0), {47.725, -3.36}, false).nom, "B");
  EXPECT_EQ(carte_zoom_maxi(liste, courante("", 0), {47.725, -3.36}, true).nom, "SAT");
}

TEST(ChoixCarte, SameFileCountsAsNotDifferentUnlessVirtuallyZoomed) {
  auto liste = catalogue();
  EXPECT_FALSE(carte_zoom_maxi(liste, courante("fin.bmp", 0.07), kNavire, false).different);
  // From a virtual zoom of FIN, zooming out finds FIN itself again as a new chart.
  const ChoixCarte c = carte_dezoom(liste, courante("fin.bmp", 0.035, 1), kNavire, false);
  EXPECT_EQ(c.nom, "FIN");
  EXPECT_TRUE(c.different);
}

TEST(ChoixCarte, PositionOutsideEveryChartFindsNothing) {
  auto liste = catalogue();
  EXPECT_FALSE(carte_zoom_maxi(liste, courante("", 0), {85.0, 0.0}, true).trouve());
}

}  // namespace
}  // namespace corvel::alvo::charts
