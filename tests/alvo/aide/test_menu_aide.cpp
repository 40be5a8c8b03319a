// The help menu's items, in order, and where each takes its target from.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "alvo/aide/menu_aide.hpp"
#include "temp_dir.hpp"

namespace corvel::alvo::aide {
namespace {

// Reduces the menu to item texts, with "-" for each separator, so one comparison checks both order
// and separator placement; sponsor.ini defines only Meteo.
TEST(MenuAide, ItemsAndSeparatorsComeInTheirOrder) {
  TempDir d;
  const auto sponsor = d.write("sponsor.ini", "[Sponsor]\nMeteo=https://meteo.exemple.fr\n");
  std::vector<std::string> vus;
  for (const auto& e : contenu_menu(sponsor)) vus.push_back(e.separateur ? "-" : e.texte);
  const std::vector<std::string> attendus{"Aide Alvo",   "-", "Météo Alvo", "Instructions nautiques",
                                          "-",           "Corvel", "-", "Mise à jour", "-",
                                          "Assistance à distance", "Configurer l'assistance a distance"};
  EXPECT_EQ(vus, attendus);
}

// sponsor is written to sponsor.ini even when empty; commande selects the item to inspect; cible
// and actif are its expected target and enabled state.
struct CasPage {
  const char* nom;
  const char* sponsor;  // content of sponsor.ini
  Commande commande;
  const char* cible;
  bool actif;
};

class MenuAidePages : public ::testing::TestWithParam<CasPage> {};

// Only items whose commande matches are checked; trouve makes the test fail when no such item
// exists, where the loop alone would pass without checking anything.
TEST_P(MenuAidePages, AWebItemTakesItsKeyAndIsDisabledWithoutIt) {
  const auto& c = GetParam();
  TempDir d;
  const auto sponsor = d.write("sponsor.ini", c.sponsor);
  bool trouve = false;
  for (const auto& e : contenu_menu(sponsor)) {
    if (e.separateur || e.commande != c.commande) continue;
    trouve = true;
    EXPECT_EQ(e.cible, c.cible);
    EXPECT_EQ(e.actif, c.actif);
  }
  EXPECT_TRUE(trouve);
}

// Meteo feeds MeteoAlvo, Ports feeds InstructionsNautiques and Page feeds Corvel, and the "page"
// row's Alvo key is ignored. An empty value, a missing key, another section or an empty file each
// give an empty target and a disabled item.
INSTANTIATE_TEST_SUITE_P(
    Cles, MenuAidePages,
    ::testing::Values(
        CasPage{"meteo", "[Sponsor]\nMeteo=https://m.fr/\nPorts=\nPage=\n", Commande::MeteoAlvo, "https://m.fr/", true},
        CasPage{"ports", "[Sponsor]\nPorts=doc\\ports.htm\n", Commande::InstructionsNautiques, "doc\\ports.htm", true},
        CasPage{"page", "[Sponsor]\nPage=http://corvel.fr\nAlvo=http://autre.fr\n", Commande::Corvel,
                "http://corvel.fr", true},
        // Sections and keys compare without case, as the profile functions do.
        CasPage{"casse", "[SPONSOR]\nmeteo=https://m.fr/\n", Commande::MeteoAlvo, "https://m.fr/", true},
        CasPage{"vide", "[Sponsor]\nMeteo=\n", Commande::MeteoAlvo, "", false},
        CasPage{"absente", "[Sponsor]\nCaption=alvo\n", Commande::Corvel, "", false},
        CasPage{"autre_section", "[Journal]\nPorts=doc.htm\n", Commande::InstructionsNautiques, "", false},
        CasPage{"sans_fichier", "", Commande::InstructionsNautiques, "", false}),
    [](const auto& info) { return std::string(info.param.nom); });

// With no sponsor.ini, the three web items are disabled, every other non-separator item is
// enabled, and each item has a non-empty object name.
TEST(MenuAide, TheOtherItemsAreAlwaysEnabled) {
  TempDir d;
  for (const auto& e : contenu_menu(d.path() / "absent.ini")) {
    if (e.separateur) continue;
    const bool page = e.commande == Commande::MeteoAlvo || e.commande == Commande::InstructionsNautiques ||
                      e.commande == Commande::Corvel;
    EXPECT_EQ(e.actif, !page) << e.texte;
    EXPECT_FALSE(e.nom_objet.empty()) << e.texte;
  }
}

// The Easyalvo key of [Repertoires] names the folder, and other keys such as Cartesdemo are
// ignored; the file is matched without case and returned with its on-disk case.
TEST(PageAide, IsTheEasyalvoFolderOfAlvobaseWithItsFileFoundWithoutCase) {
  TempDir d;
  const auto manuel = d.path() / "Manuel";
  std::filesystem::create_directory(manuel);
  std::ofstream(manuel / "Easy_Alvo.HTM") << "<html></html>";
  const auto ini = d.write("alvobase.ini", "[Repertoires]\nCartesdemo=/ailleurs\nEasyalvo=" + manuel.string() + "\n");
  EXPECT_EQ(page_aide(ini), manuel / "Easy_Alvo.HTM");
}

// When the folder holds no matching file, the path still names easy_alvo.htm, in lower case,
// inside that folder.
TEST(PageAide, NamesTheExpectedFileWhenTheFolderLacksIt) {
  TempDir d;
  const auto ini = d.write("alvobase.ini", "[Repertoires]\nEasyalvo=" + d.path().string() + "\n");
  EXPECT_EQ(page_aide(ini), d.path() / "easy_alvo.htm");
}

// An empty value, a missing key and a missing ini file each give an empty path.
TEST(PageAide, IsEmptyWithoutTheKey) {
  TempDir d;
  EXPECT_TRUE(page_aide(d.write("alvobase.ini", "[Repertoires]\nEasyalvo=\n")).empty());
  EXPECT_TRUE(page_aide(d.write("autre.ini", "[Repertoires]\nManche=/x\n")).empty());
  EXPECT_TRUE(page_aide(d.path() / "absent.ini").empty());
}

}  // namespace
}  // namespace corvel::alvo::aide
