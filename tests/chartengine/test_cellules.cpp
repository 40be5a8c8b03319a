// Cells of the cartridge folder: header, coverage, updates, per-class counts
// against ogrinfo, damaged input.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "chartengine/cartouche.hpp"
#include "chartengine/catalogue.hpp"
#include "chartengine/cellule.hpp"
#include "chartengine/mercator.hpp"
#include "pair_ogrinfo.hpp"

namespace ce = corvel::chartengine;
namespace fs = std::filesystem;
using corvel::test::dossier_s57;

namespace {

struct DossierTemporaire {
  fs::path chemin;
  DossierTemporaire() {
    chemin = fs::temp_directory_path() / ("corvel_ce_" + std::to_string(::getpid()) + "_" +
                                          std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    fs::create_directories(chemin);
  }
  ~DossierTemporaire() {
    std::error_code ec;
    fs::remove_all(chemin, ec);
  }
};

fs::path us4md81m() { return dossier_s57() / "US4MD81M" / "US4MD81M.000"; }

}  // namespace

TEST(Catalogue, TrouveLesTroisCellulesEtHonoreLeCatalogue) {
  const auto cellules = ce::trouver_cellules(dossier_s57());
  std::vector<std::string> noms;
  for (const auto& c : cellules) noms.push_back(c.filename().string());
  EXPECT_EQ(noms, (std::vector<std::string>{"US1AK90M.000", "US4CN21M.000", "US4MD81M.000"}));
  const auto listees = ce::cellules_du_catalogue(dossier_s57() / "ENC_ROOT_US1AK90M" / "CATALOG.031");
  ASSERT_EQ(listees.size(), 1u);
  EXPECT_TRUE(fs::is_regular_file(listees.front())) << listees.front();
}

TEST(Catalogue, UnCatalogueQuiNeCitePasUneCelluleLaCache) {
  DossierTemporaire d;
  fs::create_directories(d.chemin / "ENC" / "A");
  fs::copy_file(dossier_s57() / "ENC_ROOT_US1AK90M" / "CATALOG.031", d.chemin / "ENC" / "CATALOG.031");
  fs::create_directories(d.chemin / "ENC" / "US1AK90M");
  fs::copy_file(dossier_s57() / "ENC_ROOT_US1AK90M" / "US1AK90M" / "US1AK90M.000",
                d.chemin / "ENC" / "US1AK90M" / "US1AK90M.000");
  std::ofstream(d.chemin / "ENC" / "A" / "ORPHAN.000") << "x";
  const auto cellules = ce::trouver_cellules(d.chemin);
  ASSERT_EQ(cellules.size(), 1u);
  EXPECT_EQ(cellules.front().filename(), "US1AK90M.000");
}

TEST(Catalogue, CatalogueAbimeNePlantePas) {
  std::ifstream in(dossier_s57() / "ENC_ROOT_US1AK90M" / "CATALOG.031", std::ios::binary);
  const std::string complet((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  DossierTemporaire d;
  for (std::size_t longueur = 0; longueur < complet.size(); longueur += 7) {
    std::string abime = complet.substr(0, longueur);
    if (longueur % 2 && !abime.empty()) abime[longueur / 2] = '9';  // a length field turned large
    std::ofstream(d.chemin / "CATALOG.031", std::ios::binary) << abime;
    EXPECT_LE(ce::cellules_du_catalogue(d.chemin / "CATALOG.031").size(), 1u) << longueur;
  }
  EXPECT_TRUE(ce::cellules_du_catalogue(d.chemin / "absent.031").empty());
}

TEST(Cellule, EnTeteDsidEtCouverture) {
  const auto c = ce::lire_cellule(us4md81m());
  EXPECT_EQ(c.en_tete.nom, "US4MD81M");
  EXPECT_EQ(c.en_tete.edition, "31");
  EXPECT_EQ(c.en_tete.mise_a_jour, 3);
  EXPECT_EQ(c.en_tete.date_edition, "20250923");
  EXPECT_EQ(c.en_tete.date_mise_a_jour, "20250722");
  EXPECT_EQ(c.en_tete.echelle, 80000);
  EXPECT_TRUE(c.en_tete.mises_a_jour_ignorees.empty());
  const auto bouee = ce::degres_vers_mercator(38.9418108, -76.4261103);
  EXPECT_TRUE(c.couvre(QPointF(bouee.est, bouee.nord)));
  const auto dehors = ce::degres_vers_mercator(38.0, -76.4);
  EXPECT_FALSE(c.couvre(QPointF(dehors.est, dehors.nord)));
}

TEST(Cellule, MisesAJourAppliquees) {
  const auto c = ce::lire_cellule(us4md81m());
  const auto* epave = c.objet("0226063505C31D46");
  ASSERT_NE(epave, nullptr);
  EXPECT_EQ(epave->classe, "WRECKS");
  EXPECT_DOUBLE_EQ(epave->reel("VALSOU", -1), 11.9);
  EXPECT_EQ(c.objet("0226EB9D2DD5A9F5"), nullptr) << "sounding removed by an update";
  const auto* chenal = c.objet("022601F229280032");
  ASSERT_NE(chenal, nullptr);
  EXPECT_DOUBLE_EQ(chenal->reel("DRVAL1", -1), 1.6);
  // The peer sees the removed sounding only without the updates.
  EXPECT_NE(corvel::test::ogrinfo({QString::fromStdString(us4md81m().string()), "SOUNDG", "-spat", "-76.3516",
                                   "38.7214", "-76.3515", "38.7216"},
                                  false)
                .find("0226EB9D2DD5A9F5"),
            std::string::npos);
}

class ComptesParClasse : public testing::TestWithParam<const char*> {};

TEST_P(ComptesParClasse, EgauxAOgrinfo) {
  const fs::path cellule = dossier_s57() / GetParam();
  const auto c = ce::lire_cellule(cellule);
  std::map<std::string, long> nous;
  for (const auto& o : c.objets) ++nous[o.classe];
  auto pair = corvel::test::comptes_ogrinfo(cellule);
  pair.erase("DSID");
  const long couverture = pair["M_COVR"];
  pair.erase("M_COVR");
  std::erase_if(pair, [](const auto& e) { return e.second == 0; });
  EXPECT_GT(couverture, 0);
  EXPECT_EQ(nous, pair);
}

INSTANTIATE_TEST_SUITE_P(TroisCellules, ComptesParClasse,
                         testing::Values("US4MD81M/US4MD81M.000", "ENC_ROOT_US1AK90M/US1AK90M/US1AK90M.000",
                                         "US4CN21M.000"));

TEST(Cellule, LacuneDansLesMisesAJourArreteEtLeDit) {
  DossierTemporaire d;
  for (const char* ext : {".000", ".001", ".003"})
    fs::copy_file(dossier_s57() / "US4MD81M" / (std::string("US4MD81M") + ext), d.chemin / (std::string("US4MD81M") + ext));
  const auto c = ce::lire_cellule(d.chemin / "US4MD81M.000");
  EXPECT_EQ(c.en_tete.mise_a_jour, 1);
  EXPECT_EQ(c.en_tete.mises_a_jour_ignorees, std::vector<int>{3});
  ASSERT_FALSE(c.en_tete.anomalies.empty());
  EXPECT_NE(c.en_tete.anomalies.front().find(".003"), std::string::npos);
}

TEST(Cellule, CelluleTronqueeNePlantePas) {
  DossierTemporaire d;
  std::ifstream in(us4md81m(), std::ios::binary);
  std::string contenu((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (std::size_t longueur : {std::size_t{0}, std::size_t{100}, contenu.size() / 2}) {
    const auto f = d.chemin / ("T" + std::to_string(longueur) + ".000");
    std::ofstream(f, std::ios::binary).write(contenu.data(), static_cast<std::streamsize>(longueur));
    ce::Cartouche cartouche(d.chemin);
    ASSERT_EQ(cartouche.cellules().size(), 1u);
    const auto& e = cartouche.cellules().front();
    EXPECT_FALSE(e.lisible) << longueur;
    EXPECT_NE(e.erreur.find(f.filename().string()), std::string::npos) << e.erreur;
    EXPECT_EQ(cartouche.cellule(0), nullptr);
    fs::remove(f);
  }
}

TEST(Cartouche, PlafondMemoireLacheLesCellulesAnciennes) {
  ce::Cartouche cartouche(dossier_s57(), 1);  // every cell above the cap
  const auto& etats = cartouche.cellules();
  ASSERT_EQ(etats.size(), 3u);
  std::size_t chargees = 0;
  for (const auto& e : etats) chargees += e.chargee ? 1 : 0;
  EXPECT_EQ(chargees, 1u);
  for (const auto& e : etats) {
    EXPECT_TRUE(e.lisible);
    EXPECT_GT(e.en_tete.echelle, 0);
  }
  // A cell let go is read again on demand.
  const auto c = cartouche.cellule(0);
  ASSERT_NE(c, nullptr);
  EXPECT_FALSE(c->objets.empty());
}
