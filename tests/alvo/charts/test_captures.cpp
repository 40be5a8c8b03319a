// Screenshots of the demo charts at each zoom step, with the ship and the
// great-circle leg to the active waypoint, written to docs/charts/.
#include <gtest/gtest.h>

#include <cstdlib>

#include <QApplication>

#include "alvo/charts/conversion_sat.hpp"
#include "alvo/charts/navigation_carte.hpp"
#include "installation.hpp"

namespace corvel::alvo::charts {
namespace {

int argc_ = 1;
char nom_[] = "test";
char* argv_[] = {nom_, nullptr};

class Marques : public SourceMarques {
 public:
  std::vector<MarqueCarte> liste;
  void marques(std::vector<MarqueCarte>& sortie) const override { sortie = liste; }
};

TEST(Captures, EveryZoomStepShowsTheShipAndTheLeg) {
  if (QApplication::instance() == nullptr) new QApplication(argc_, argv_);
  test::Installation inst;
  inst.demo();
  std::vector<int> messages;
  VueCarte vue(inst.dossier(), [&](int n) { messages.push_back(n); });
  NavigationCarte nav(vue, [&](int n) { messages.push_back(n); });
  ConversionSat sat;
  sat.InitialiserSat(inst.dossier(), true);
  nav.sat = &sat;
  nav.zoom_image = true;
  vue.set_taille_vue(800, 600);
  const shared::t_position navire{47.6905, -3.3715};
  vue.navire = {true, navire, {6.0, 60.0}, {}, "Navire"};
  Marques marques;
  marques.liste = {{"Gavres", {47.6945, -3.3520}, 1, ""},
                   {"Belle-Ile", {47.3460, -3.1530}, 1, ""},
                   {"Port-Tudy", {47.6440, -3.4460}, 2, ""},
                   {"New York", {40.60, -73.90}, 3, ""}};
  vue.marques = &marques;
  vue.options.echelle = true;
  // The screenshots go to the build tree; CORVEL_CAPTURES=docs/charts
  // regenerates those of the documentation.
  const char* dossier_captures = std::getenv("CORVEL_CAPTURES");
  const std::filesystem::path captures = dossier_captures && *dossier_captures ? dossier_captures : CORVEL_CAPTURES_DIR;
  std::filesystem::create_directories(captures);

  struct Etape {
    const char* fichier;
    std::function<void()> action;
    const char* wp;
  };
  const std::vector<Etape> etapes = {
      {"1_monde", [&] { nav.ouvrir_carte("Monde"); nav.centrage_carte(); }, "New York"},
      {"2_bretsud", [&] { nav.dezoom(navire, true); }, "Belle-Ile"},
      {"3_groixqui", [&] { nav.zoom(navire, false); }, "Belle-Ile"},
      {"4_lorient", [&] { nav.zoom(navire, false); }, "Port-Tudy"},
      {"5_gavres", [&] { nav.zoom(navire, false); }, "Gavres"},
      {"6_gavres_zoom_image", [&] { nav.zoom(navire, false); }, "Gavres"},
      {"7_satgavre", [&] { nav.ouvrir_carte("SATGAVRE"); nav.centrage(navire); }, "Gavres"},
  };
  for (const auto& e : etapes) {
    vue.wp_actif = e.wp;
    e.action();
    vue.rafraichir_carte();
    const PixelVue p = vue.carte().geo_vers_pixel(navire, false);
    // The ship (under the leg to the waypoint) is drawn over the clean chart.
    if (p.dans_vue) {
      EXPECT_NE(vue.image().pixel(p.x, p.y), vue.image_propre().pixel(p.x, p.y)) << e.fichier;
    }
    if (std::string(e.fichier) == "6_gavres_zoom_image") {
      EXPECT_EQ(vue.carte().niveau_zoom, 1);
      EXPECT_EQ(vue.image().pixel(2, 2), qRgb(255, 0, 0)) << "banner";
    }
    const auto chemin = captures / (std::string(e.fichier) + ".png");
    ASSERT_TRUE(vue.image().save(QString::fromStdString(chemin.string()), "PNG")) << chemin;
  }
  EXPECT_EQ(vue.carte().nom, "SATGAVRE");
  EXPECT_TRUE(messages.empty());
}

}  // namespace
}  // namespace corvel::alvo::charts
