// Import of marks from a text file: line and field cutting, what is stored,
// what is reported in "incd_import.txt", and that nothing stored is touched.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "../../support/temp_dir.hpp"
#include "alvo/navdata/import_marques.hpp"
#include "shared/contrats/cp1252.hpp"

namespace corvel::alvo::navdata {
namespace {

// Each test gets a fresh temporary directory, a marks store rooted in it and a report path inside
// it. The members are initialised in declaration order, so `dir_` must stay above `marques_` and
// `rapport_`, which both read its path.
class ImportTest : public ::testing::Test {
 protected:
  TempDir dir_;
  Marques marques_{dir_.path()};
  std::filesystem::path rapport_ = dir_.path() / "incd_import.txt";

  // Imports `texte` to the end; the stored names in order.
  std::vector<std::string> importer(const std::string& texte, std::vector<std::string>* signalees = nullptr,
                                    int* message = nullptr) {
    // The source is written in binary so the line ends given in `texte` reach the importer
    // unchanged; in text mode a `\r\n` could be rewritten on some platforms.
    const auto source = dir_.path() / "marques.txt";
    std::ofstream(source, std::ios::binary) << texte;
    ImportMarques import(marques_, source, rapport_);
    std::vector<std::string> noms;
    while (auto n = import.suivante()) noms.push_back(*n);
    // After the last `suivante` the import must report itself finished; a test that stopped early
    // would fail here.
    EXPECT_TRUE(import.termine());
    if (signalees) *signalees = import.signalees();
    if (message) *message = import.message_fin();
    return noms;
  }

  // The report is read as bytes and converted from Windows-1252, so expectations holding "ç" or
  // "è" can be written as plain UTF-8 literals.
  std::string rapport() const {
    std::ifstream in(rapport_, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return contrats::cp1252_to_utf8(s.str());
  }
};

// Any of `\r\n`, `\n` or `\r` ends a line. An inner empty line is kept as "", but a final line end
// adds no empty line. Fields split on `;` or tab and lose surrounding spaces but keep inner ones
// ("Bouée 1"). Length counts characters, so "é" counts once.
TEST(ImportLignes, LinesAndFieldsAreCutWhateverTheLineEnds) {
  EXPECT_EQ(lignes_texte("a\r\nb\nc\rd"), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(lignes_texte("a\n\nb\n"), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(champs_ligne("x;47,5\t-3.25"), (std::vector<std::string>{"x", "47,5", "-3.25"}));
  EXPECT_EQ(champs_ligne(" Bouée 1 ; 47 ;3"), (std::vector<std::string>{"Bouée 1", "47", "3"}));
  EXPECT_EQ(longueur_caracteres("Bouée"), 5u);
}

// A comma decimal is accepted. The layer comes from the store's defaults (set to 4 here), as does
// the icon. A clean import gives `kMsgImportEffectuee` and still creates the report, left empty.
TEST_F(ImportTest, CommaAndPointLineIsStoredWithTheRememberedIconAndLayer) {
  marques_.defauts().calque = 4;
  int message = 0;
  EXPECT_EQ(importer("x;47,5;-3.25\r\n", nullptr, &message), std::vector<std::string>{"x"});
  const auto m = marques_.lire("x");
  ASSERT_TRUE(m);
  EXPECT_DOUBLE_EQ(m->position.latitude, 47.5);
  EXPECT_DOUBLE_EQ(m->position.longitude, -3.25);
  EXPECT_EQ(m->calque, 4);
  EXPECT_EQ(m->icone, marques_.defauts().icone);
  EXPECT_EQ(message, kMsgImportEffectuee);
  EXPECT_TRUE(std::filesystem::exists(rapport_));
  EXPECT_EQ(rapport(), "");
}

// "Existe" is stored beforehand so that one import line collides with it. Each case pairs a bad
// line with the exact report text it must produce.
TEST_F(ImportTest, BadLinesAreReportedAndSkippedAndTheOthersStored) {
  marques_.ecrire_marque("Existe", "i", -1, 2, {10, 20}, "garde");
  struct Cas {
    const char* ligne;
    const char* rapport;
  };
  const Cas cas[] = {
      {"y;95;-3.25", "Marque y latitude incorrecte 95"},
      {"z;47;181", "Marque z longitude incorrecte 181"},
      {"n;NaN;1", "Marque n latitude incorrecte NaN"},
      {"i;1e999;1", "Marque i latitude incorrecte 1e999"},
      {"j;1;-1e999", "Marque j longitude incorrecte -1e999"},
      {"k;4x;1", "Marque k latitude incorrecte 4x"},
      {"Existe;1;1", "Marque existante en base de données: Existe"},
      {";1;1", "Ligne 10 sans nom de marque : ;1;1"},
      {"court;1", "Ligne 11 incomplète : court;1"},
      {"Un nom bien trop long pour une marque;1;1",
       "Marque Un nom bien trop long pour une marque nom de plus de 20 caractères"},
  };
  std::string texte = "a;1;1\nb;2;2\n";  // the bad lines are lines 3 to 12
  for (const auto& c : cas) texte += std::string(c.ligne) + "\n";
  texte += "c;3;3\n";
  std::vector<std::string> signalees;
  int message = 0;
  const auto noms = importer(texte, &signalees, &message);
  // The good lines before and after the bad block are all stored, in file order.
  EXPECT_EQ(noms, (std::vector<std::string>{"a", "b", "c"}));
  // Values are refused when out of range (95, 181), NaN, overflowing (1e999) or trailing junk
  // ("4x"). A 36-character name is refused, not cut to 20.
  ASSERT_EQ(signalees.size(), std::size(cas));
  for (std::size_t i = 0; i < std::size(cas); ++i) {
    EXPECT_EQ(signalees[i], cas[i].rapport) << cas[i].ligne;
  }
  // Any reported line turns the end message into `kMsgImportIncomplete`.
  EXPECT_EQ(message, kMsgImportIncomplete);
  std::string attendu;
  // The report file holds the reported lines in order, each ended by `\r\n`.
  for (const auto& l : signalees) attendu += l + "\r\n";
  EXPECT_EQ(rapport(), attendu);
  // The mark already there keeps what it had.
  const auto e = marques_.lire("Existe");
  EXPECT_DOUBLE_EQ(e->position.latitude, 10.0);
  EXPECT_EQ(e->informations, "garde");
  // Four marks in all: "Existe" plus a, b and c.
  EXPECT_EQ(marques_.toutes().size(), 4u);
}

// "a;1" has only two fields. "b" then ends with `\r\n` and "c" is tab-separated with no final line
// end; both must still get their own fields.
TEST_F(ImportTest, AShortLineDoesNotShiftTheFollowingOnes) {
  std::vector<std::string> signalees;
  EXPECT_EQ(importer("a;1\nb;2;3\r\nc\t4\t5", &signalees), (std::vector<std::string>{"b", "c"}));
  EXPECT_DOUBLE_EQ(marques_.lire("b")->position.latitude, 2.0);
  EXPECT_DOUBLE_EQ(marques_.lire("c")->position.longitude, 5.0);
  EXPECT_EQ(signalees, std::vector<std::string>{"Ligne 1 incomplète : a;1"});
}

// The second "a" counts as an existing mark, so the first position (latitude 1) stays. The line
// starting with "/" stops the import: "b" is neither stored nor reported.
TEST_F(ImportTest, ASlashLineEndsTheImportAndANameTwiceIsStoredOnce) {
  std::vector<std::string> signalees;
  EXPECT_EQ(importer("a;1;1\na;2;2\n/ fin\nb;3;3\n", &signalees), std::vector<std::string>{"a"});
  EXPECT_DOUBLE_EQ(marques_.lire("a")->position.latitude, 1.0);
  EXPECT_FALSE(marques_.exist_marque("b"));
  EXPECT_EQ(signalees, std::vector<std::string>{"Marque existante en base de données: a"});
}

TEST_F(ImportTest, AWindows1252FileKeepsItsAccents) {
  // The source bytes are Windows-1252, yet the stored name must come back as the UTF-8 "Bouée".
  EXPECT_EQ(importer(contrats::utf8_to_cp1252("Bouée;1;1\n")), std::vector<std::string>{"Bouée"});
}

TEST_F(ImportTest, AMissingSourceIsAnErrorAndNothingIsStored) {
  // A missing source makes the constructor throw before anything is read or stored.
  EXPECT_THROW(ImportMarques(marques_, dir_.path() / "absent.txt", rapport_), std::runtime_error);
  EXPECT_TRUE(marques_.toutes().empty());
}

}  // namespace
}  // namespace corvel::alvo::navdata
