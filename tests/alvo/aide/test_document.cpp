// What the help menu hands to the desktop's opener: web pages and existing
// documents only, as one argument.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "alvo/aide/document.hpp"
#include "temp_dir.hpp"

namespace corvel::alvo::aide {
namespace {

namespace fs = std::filesystem;

// One table row: nom becomes the generated test name, valeur is passed to cible_document, and
// attendu is the exact string expected back.
struct CasAdresse {
  const char* nom;
  const char* valeur;
  const char* attendu;  // nullptr: refused
};

class CibleAdresse : public ::testing::TestWithParam<CasAdresse> {};

// Each case uses a fresh, empty temporary folder as the data folder, so a value read as a file
// name (such as "--help") can never be found and must be refused.
TEST_P(CibleAdresse, OnlyHttpAndHttpsAddressesWithAHostGoThrough) {
  const auto& c = GetParam();
  TempDir d;
  if (c.attendu)
    EXPECT_EQ(cible_document(c.valeur, d.path()), c.attendu);
  else
    EXPECT_THROW(cible_document(c.valeur, d.path()), CibleRefusee);
}

// The name generator returns nom, so each row needs a distinct name that is valid as a test
// identifier.
INSTANTIATE_TEST_SUITE_P(
    Adresses, CibleAdresse,
    ::testing::Values(
        CasAdresse{"http", "http://www.corvel.fr/meteo", "http://www.corvel.fr/meteo"},
        CasAdresse{"https_requete", "https://corvel.fr/ports?zone=bretagne&j=2", "https://corvel.fr/ports?zone=bretagne&j=2"},
        CasAdresse{"schema_majuscules", "HTTPS://corvel.fr/", "https://corvel.fr/"},
        CasAdresse{"blancs_autour", "  http://corvel.fr/  ", "http://corvel.fr/"},
        CasAdresse{"accents_encodes", "https://corvel.fr/météo", "https://corvel.fr/m%C3%A9t%C3%A9o"},
        CasAdresse{"blanc_dedans", "http://corvel.fr/a b", nullptr},
        CasAdresse{"fin_de_ligne", "http://corvel.fr/\nx", nullptr},
        CasAdresse{"sans_hote", "http:///etc/passwd", nullptr},
        CasAdresse{"hote_vide", "https://", nullptr},
        CasAdresse{"fichier_url", "file:///etc/passwd", nullptr},
        CasAdresse{"javascript", "javascript:alert(1)", nullptr},
        CasAdresse{"ftp", "ftp://corvel.fr/maj", nullptr},
        CasAdresse{"smb", "smb://serveur/partage", nullptr},
        CasAdresse{"vide", "", nullptr},
        CasAdresse{"blancs", "   ", nullptr},
        // Taken for a file name (a missing one), never for an option of the opener.
        CasAdresse{"option", "--help", nullptr}),
    [](const auto& info) { return std::string(info.param.nom); });

// Fixture with an existing Docs/Ports.htm below the data folder; doc_ is declared after d_, so its
// initializer can use the folder's path.
class CibleFichier : public ::testing::Test {
 protected:
  CibleFichier() {
    fs::create_directories(d_.path() / "Docs");
    std::ofstream(d_.path() / "Docs" / "Ports.htm") << "<html></html>";
  }
  TempDir d_;
  const fs::path doc_ = d_.path() / "Docs" / "Ports.htm";
};

// Backslashes, a leading separator, different letter case and "." components all resolve to the
// same existing file, returned as its absolute path.
TEST_F(CibleFichier, ARelativeNameIsFoundBelowTheDataFolderWithoutCaseAndMadeAbsolute) {
  EXPECT_EQ(cible_document("docs\\PORTS.HTM", d_.path()), doc_.string());
  EXPECT_EQ(cible_document("\\Docs\\Ports.htm", d_.path()), doc_.string());
  EXPECT_EQ(cible_document("Docs/./Ports.htm", d_.path()), doc_.string());
}

// The data folder given here does not exist, which shows an absolute path does not depend on it.
TEST_F(CibleFichier, AnAbsolutePathIsTakenAsItIs) {
  EXPECT_EQ(cible_document(doc_.string(), "/ailleurs"), doc_.string());
}

// A missing relative name, an existing folder and a missing absolute path are each refused.
TEST_F(CibleFichier, AMissingFileOrAFolderIsRefused) {
  EXPECT_THROW(cible_document("Docs/absent.htm", d_.path()), CibleRefusee);
  EXPECT_THROW(cible_document("Docs", d_.path()), CibleRefusee);
  EXPECT_THROW(cible_document((d_.path() / "absent.pdf").string(), d_.path()), CibleRefusee);
}

TEST_F(CibleFichier, TheRefusalNamesWhatWasRefused) {
  try {
    cible_document("javascript:alert(1)", d_.path());
    // Reached only when no exception was thrown.
    FAIL() << "accepté";
  } catch (const CibleRefusee& e) {
    // The refused text must appear verbatim in the exception's message.
    EXPECT_NE(std::string(e.what()).find("javascript:alert(1)"), std::string::npos);
  }
}

}  // namespace
}  // namespace corvel::alvo::aide
