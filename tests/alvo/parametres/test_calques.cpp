// The ten layers: names and the "Acalque" codes (raster + 2 × vector).
#include <gtest/gtest.h>

#include "alvo/parametres/calques.hpp"
#include "platform/registry.hpp"
#include "temp_dir.hpp"

namespace corvel::alvo::parametres {
namespace {

using platform::kKeyCorvel;
using platform::kSectionAlvo;

TEST(Calques, CodesGiveBothPanes) {
  struct Cas { int code; VisibiliteCalque v; };
  const Cas cas[] = {{0, {false, false}}, {1, {true, false}}, {2, {false, true}}, {3, {true, true}}};
  for (const auto& c : cas) {
    EXPECT_EQ(visibilite(c.code, 4), c.v) << c.code;
    EXPECT_EQ(code(c.v), c.code);
  }
  // Not one of ours: the layer's default.
  EXPECT_EQ(visibilite(-1, 1), (VisibiliteCalque{true, true}));
  EXPECT_EQ(visibilite(7, 4), (VisibiliteCalque{false, false}));
}

TEST(Calques, AbsentValuesGiveTheDefaults) {
  TempDir d;
  platform::Registry r(d.path() / "registry.db");
  const auto v = lire_visibilites(r);
  for (int c = 1; c <= kNombreCalques; ++c) {
    const bool montre = c == 1 || c == 2 || c == 3 || c == 5 || c == 7 || c == 10;
    EXPECT_EQ(v[c - 1].raster, montre) << c;
    EXPECT_EQ(v[c - 1].vectoriel, montre) << c;
  }
}

TEST(Calques, WrittenCodesReadBack) {
  TempDir d;
  platform::Registry r(d.path() / "registry.db");
  r.write_integer(kKeyCorvel, kSectionAlvo, "Acalque6", 2);
  auto v = lire_visibilites(r);
  EXPECT_EQ(v[5], (VisibiliteCalque{false, true}));
  v[3] = {true, false};
  v[0] = {false, false};
  ecrire_visibilites(r, v);
  EXPECT_EQ(r.read_integer(kKeyCorvel, kSectionAlvo, "Acalque4", -1), 1);
  EXPECT_EQ(r.read_integer(kKeyCorvel, kSectionAlvo, "Acalque1", -1), 0);
  EXPECT_EQ(r.read_integer(kKeyCorvel, kSectionAlvo, "Acalque10", -1), 3);
  EXPECT_EQ(lire_visibilites(r), v);
}

TEST(Calques, UserNamesWithDefaultsAndFixedOnes) {
  TempDir d;
  platform::Registry r(d.path() / "registry.db");
  r.write_string(kKeyCorvel, kSectionAlvo, "Calque2", "Pêche");
  r.write_string(kKeyCorvel, kSectionAlvo, "Calque3", "");
  r.write_string(kKeyCorvel, kSectionAlvo, "Calque6", "Mes ports");  // fixed: not taken
  const auto n = lire_noms(r);
  EXPECT_EQ(n[0], "Calque 1");
  EXPECT_EQ(n[1], "Pêche");
  EXPECT_EQ(n[2], "Calque 3");
  EXPECT_EQ(n[5], "Ports");
  EXPECT_EQ(n[7], "Relevés AIS/Arpa");
  EXPECT_EQ(n[9], "Marques de route");

  NomsCalques nouveaux = n;
  nouveaux[0] = "Plongée";
  nouveaux[4] = "";
  nouveaux[8] = "Autre";
  ecrire_noms(r, nouveaux);
  EXPECT_EQ(r.read_string(kKeyCorvel, kSectionAlvo, "Calque1", ""), "Plongée");
  EXPECT_EQ(r.read_string(kKeyCorvel, kSectionAlvo, "Calque5", ""), "Calque 5");
  EXPECT_EQ(r.read_string(kKeyCorvel, kSectionAlvo, "Calque9", ""), "Navires");
}

}  // namespace
}  // namespace corvel::alvo::parametres
