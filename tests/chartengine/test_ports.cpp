// The ports list on a cell written here with GDAL's S-57 driver: small craft
// facilities on isolated nodes, sorted by distance, named, positions back
// within a metre.
#include <gtest/gtest.h>
#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <cmath>

#include "moteur_commun.hpp"
#include "temp_dir.hpp"

namespace ce = corvel::chartengine;

namespace {

struct Installation {
  const char* nom;
  double lat, lon;
  const char* catscf;
};

// Writes cell TEST0001.000 holding the facilities; returns false when the
// driver refuses.
bool ecrire_cellule(const std::filesystem::path& fichier, const std::vector<Installation>& ports) {
  GDALAllRegister();
  auto* pilote = GetGDALDriverManager()->GetDriverByName("S57");
  if (!pilote) return false;
  const char* options[] = {"S57_CSCL=22000", "S57_AGEN=550", nullptr};
  GDALDatasetUniquePtr ds(pilote->Create(fichier.string().c_str(), 0, 0, 0, GDT_Unknown, const_cast<char**>(options)));
  if (!ds) return false;
  auto* noeuds = ds->GetLayerByName("IsolatedNode");
  auto* smcfac = ds->GetLayerByName("SMCFAC");
  auto* dsid = ds->GetLayerByName("DSID");
  if (!noeuds || !smcfac) return false;
  if (dsid) {
    OGRFeature f(dsid->GetLayerDefn());
    f.SetField("DSID_DSNM", "TEST0001.000");
    f.SetField("DSID_EDTN", "1");
    f.SetField("DSID_UPDN", "0");
    f.SetField("DSPM_CSCL", 22000);
    f.SetField("DSPM_COMF", 10000000);
    f.SetField("DSPM_SOMF", 10);
    if (dsid->CreateFeature(&f) != OGRERR_NONE) return false;
  }
  int rcid = 1;
  for (const auto& p : ports) {
    OGRFeature n(noeuds->GetLayerDefn());
    n.SetField("RCID", rcid);
    n.SetField("RCNM", 110);
    n.SetField("RVER", 1);
    OGRPoint pt(p.lon, p.lat);
    n.SetGeometry(&pt);
    if (noeuds->CreateFeature(&n) != OGRERR_NONE) return false;
    OGRFeature f(smcfac->GetLayerDefn());
    f.SetField("RCID", rcid);
    f.SetField("PRIM", 1);
    f.SetField("GRUP", 2);
    f.SetField("OBJL", 128);  // SMCFAC
    f.SetField("RVER", 1);
    f.SetField("AGEN", 550);
    f.SetField("FIDN", rcid);
    f.SetField("FIDS", 1);
    f.SetField("OBJNAM", p.nom);
    f.SetField("CATSCF", p.catscf);
    const int rcnm[] = {110}, rcids[] = {rcid}, ornt[] = {255}, usag[] = {255}, mask[] = {255};
    f.SetField("NAME_RCNM", 1, rcnm);
    f.SetField("NAME_RCID", 1, rcids);
    f.SetField("ORNT", 1, ornt);
    f.SetField("USAG", 1, usag);
    f.SetField("MASK", 1, mask);
    if (smcfac->CreateFeature(&f) != OGRERR_NONE) return false;
    ++rcid;
  }
  return true;
}

}  // namespace

TEST(Ports, OrdreNomsPositions) {
  TempDir d;
  const std::vector<Installation> ports = {
      {"Loin", 38.98, -76.40, "13"},           // fuel, far
      {"Proche", 38.945, -76.425, "13,12"},    // fuel and water, near
      {"Eau seule", 38.943, -76.427, "12"},    // water only
  };
  ASSERT_TRUE(ecrire_cellule(d.path() / "TEST0001.000", ports));
  ce::Moteur m(corvel::test::tables_s57());
  m.regler_dossier(d.path());
  ASSERT_EQ(m.initialiser(), 0);
  ASSERT_EQ(m.cartouche()->cellules().size(), 1u);
  ASSERT_TRUE(m.cartouche()->cellules().front().lisible) << m.cartouche()->cellules().front().erreur;
  const auto ici = ce::degres_vers_mercator(38.9418108, -76.4261103);
  const auto carburant = m.ports_proches(ici, 7, 10);  // index 7 "Fuel": CATSCF 13
  ASSERT_EQ(carburant.size(), 2u);
  std::vector<std::string> noms;
  for (const auto& p : carburant) {
    ce::AttributDeveloppe nom;
    ASSERT_TRUE(m.attribut_choisi(p.trouvaille, ce::kAttributNom, nom));
    noms.push_back(ce::formater_valeur(nom, 2000));
  }
  EXPECT_EQ(noms, (std::vector<std::string>{"Proche\n", "Loin\n"}));
  const auto attendu = ce::degres_vers_mercator(38.945, -76.425);
  EXPECT_NEAR(carburant[0].position.nord, attendu.nord, 1.0);
  EXPECT_NEAR(carburant[0].position.est, attendu.est, 1.0);
  EXPECT_EQ(m.ports_proches(ici, 4, 10).size(), 2u);   // water: CATSCF 12
  EXPECT_EQ(m.ports_proches(ici, 4, 1).size(), 1u);    // capacity
  EXPECT_TRUE(m.ports_proches(ici, 15, 10).empty());   // no service 15
  EXPECT_TRUE(m.ports_proches(ici, 2, 10).empty());    // customs: no building here
}
