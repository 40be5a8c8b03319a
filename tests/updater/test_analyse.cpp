// The descriptor's first line and the outcome it gives: the version offered
// against the installed one and what the installation allows.
#include <gtest/gtest.h>

#include <string>

#include "temp_dir.hpp"
#include "updater/analyse.hpp"

namespace {

using corvel::updater::analyser;
using corvel::updater::ErreurDescripteur;
using corvel::updater::lignes_statut;
using corvel::updater::premiere_ligne;
using corvel::updater::Statut;

struct CasLigne {
  const char* nom;
  std::string contenu;
  std::string attendu;  // empty: refused
};

class PremiereLigne : public ::testing::TestWithParam<CasLigne> {};

TEST_P(PremiereLigne, ReadsOrRefuses) {
  TempDir d;
  const auto f = d.write("fich.updater", GetParam().contenu);
  if (GetParam().attendu.empty()) {
    EXPECT_THROW(premiere_ligne(f), ErreurDescripteur);
  } else {
    EXPECT_EQ(premiere_ligne(f), GetParam().attendu);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cas, PremiereLigne,
    ::testing::Values(CasLigne{"Lf", "Alvo 3G v12\nsuite\n", "Alvo 3G v12"},
                      CasLigne{"CrLf", "Alvo 3G v12\r\nsuite\r\n", "Alvo 3G v12"},
                      CasLigne{"SansFinDeLigne", "Alvo 3G v12", "Alvo 3G v12"},
                      CasLigne{"BlancsDeFin", "Alvo 3G v12  \t\r\n", "Alvo 3G v12"},
                      CasLigne{"Accents", "Alvo été\n", "Alvo été"},
                      CasLigne{"AuPlusLong", std::string(256, 'v') + "\r\n", std::string(256, 'v')},
                      CasLigne{"Vide", "", ""},
                      CasLigne{"LigneVide", "\r\nAlvo 3G\r\n", ""},
                      CasLigne{"TropLongue", std::string(257, 'v') + "\n", ""},
                      CasLigne{"CinqMille", std::string(5000, 'v'), ""},
                      CasLigne{"Binaire", std::string("\x7f" "ELF\x02\x01\x01\0\0\0", 10) + "\n", ""},
                      CasLigne{"Utf8Casse", "Alvo \xc3\n", ""},
                      CasLigne{"Nul", std::string("Alvo\0 3G\n", 9), ""}),
    [](const auto& i) { return i.param.nom; });

TEST(PremiereLigneFichier, AMissingDescriptorIsRefused) {
  TempDir d;
  EXPECT_THROW(premiere_ligne(d.path() / "fich.updater"), ErreurDescripteur);
}

struct CasIssue {
  const char* nom;
  const char* offerte;
  const char* installee;
  const char* possible;
  Statut attendu;
};

class Issue : public ::testing::TestWithParam<CasIssue> {};

TEST_P(Issue, FromTheVersionsAndPossible) {
  const auto& c = GetParam();
  EXPECT_EQ(analyser(c.offerte, c.installee, c.possible), c.attendu);
}

INSTANTIATE_TEST_SUITE_P(
    Cas, Issue,
    ::testing::Values(
        // Equal versions are up to date, even when a remote update is not allowed.
        CasIssue{"EgalesNon", "Alvo v5", "Alvo v5", "NON", Statut::AJour},
        CasIssue{"EgalesOui", "Alvo v5", "Alvo v5", "OUI", Statut::AJour},
        CasIssue{"Egales3G", "Alvo 3G", "Alvo 3G", "NON", Statut::AJour},
        CasIssue{"EgalesAuCrPres", "Alvo v5\r", "Alvo v5", "NON", Statut::AJour},
        CasIssue{"AutreNon", "Alvo v6", "Alvo v5", "NON", Statut::Impossible},
        CasIssue{"AutreVide", "Alvo v6", "Alvo v5", "", Statut::Impossible},
        CasIssue{"AutreOui", "Alvo v6", "Alvo v5", "OUI", Statut::Disponible},
        // "Alvo 3G" always gets the instructions, whatever "Possible" says.
        CasIssue{"TroisGNon", "Alvo 3G v2", "Alvo 3G", "NON", Statut::Disponible},
        CasIssue{"SansNom", "Alvo v6", "Sans nom", "NON", Statut::Impossible}),
    [](const auto& i) { return i.param.nom; });

TEST(LignesStatut, EachTagHasItsTextAndTheInstructionsNameTheVersionAndThePackage) {
  EXPECT_EQ(lignes_statut(Statut::Depart, "", "w"),
            (std::vector<std::string>{"Une mise à jour existe pour votre logiciel.",
                                      "Cliquez  sur   \"Connexion\" pour effectuer ", "cette mise à jour"}));
  EXPECT_EQ(lignes_statut(Statut::AJour, "", "w"),
            (std::vector<std::string>{"     Votre logiciel Alvo est à jour", "S'il ne fonctionne pas correctement",
                                      "cliquez ICI pour une restauration"}));
  EXPECT_EQ(lignes_statut(Statut::Impossible, "", "https://x.test/maj"),
            (std::vector<std::string>{"La mise à jour à distance est impossible", "Commandez un CD de mise à jour sur",
                                      "https://x.test/maj"}));
  const auto d = lignes_statut(Statut::Disponible, "Alvo 3G v9", "w");
  ASSERT_EQ(d.size(), 7u);
  EXPECT_EQ(d[0], "Effectuez les opérations suivantes pour mettre à jour votre logiciel Alvo:");
  EXPECT_EQ(d[2], " 1) Téléchargez la mise à jour Alvo 3G v9");
  EXPECT_EQ(d[4].find("setup.exe"), std::string::npos);
  EXPECT_NE(d[4].find("paquet"), std::string::npos);
  EXPECT_EQ(d[6], "Pour télécharger la mise à jour, CLIQUEZ ICI");
}

}  // namespace
