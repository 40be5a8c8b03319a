// The text reports byte by byte (Windows-1252 as iconv reads it, CR LF,
// fixed columns cut at the width, kept records numbered without gaps, the
// "Informations" line whole), their replacement and failure, and the chart
// picture as a bitmap.
#include "alvo/journal/etats.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdio.h>

#include <QImage>

#include <fstream>
#include <iterator>
#include <memory>

#include "alvo/journal/image_carte.hpp"
#include "alvo/journal/schema_journal.hpp"
#include "platform/table.hpp"
#include "shared/contrats/fichier_atomique.hpp"
#include "temp_dir.hpp"

namespace corvel::alvo::journal {
namespace {

using platform::FieldType;
using platform::Table;

// Positions stored as the text fields hold them, padded to a fixed width with a leading space, so
// a report can copy them straight into its Position column. The second pair sits in the southern
// and eastern hemispheres and has a three-digit longitude.
const std::string kLat1 = " 47°42,0000' N", kLon1 = "  3°21,1200' W";
const std::string kLat2 = " 47°45,5000' S", kLon2 = "174°48,0000' E";

// Reads the whole file as raw bytes; binary mode keeps the CR LF pairs and the single-byte
// Windows-1252 characters as written.
std::string lire(const std::filesystem::path& f) {
  std::ifstream in(f, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Runs a shell command and collects all of its standard output until fread returns 0; the
// unique_ptr closes the pipe through pclose when the function returns.
std::string sortie(const std::string& commande) {
  std::unique_ptr<FILE, int (*)(FILE*)> p(::popen(commande.c_str(), "r"), ::pclose);
  std::string s;
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p.get())) > 0;) s.append(buf, n);
  return s;
}

// The file as iconv decodes it from Windows-1252 (UTF-8).
std::string iconv_1252(const std::filesystem::path& f) {
  // The path is put in single quotes so the shell passes it as one argument.
  return sortie("iconv -f WINDOWS-1252 -t UTF-8 '" + f.string() + "'");
}

// A rule of n dashes ended by CR LF, as the reports print below the header and after each entry.
std::string tirets(int n) { return std::string(static_cast<std::size_t>(n), '-') + "\r\n"; }

class Etats : public ::testing::Test {
 protected:
  // Appends and posts one row of the logbook layout. Each pair in nombres sets a float field by
  // name. Informations is written only when not empty, so the row otherwise keeps the table's own
  // value for it.
  void ajouter(Table& t, const std::string& nom, const std::string& date, const std::string& lat,
               const std::string& lon, std::initializer_list<std::pair<const char*, double>> nombres,
               const std::string& informations = "") {
    t.append();
    t.set_string("Identification", nom);
    t.set_string("Date", date);
    t.set_string("Slatitude", lat);
    t.set_string("Slongitude", lon);
    for (const auto& [champ, v] : nombres) t.set_float(champ, v);
    if (!informations.empty()) t.set_string("Informations", informations);
    t.post();
  }
  // Written around the table layer, as another program may: past 255.
  void informations_brutes(const std::filesystem::path& f, int rowid, const std::string& texte) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(f.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "UPDATE journal SET Informations = ? WHERE rowid = ?", -1, &st, nullptr);
    ASSERT_TRUE(st) << sqlite3_errmsg(db);
    sqlite3_bind_text(st, 1, texte.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(st, 2, rowid);
    EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
    sqlite3_finalize(st);
    sqlite3_close(db);
  }
  // Creates the logbook table with its schema only when the file is absent, so several calls in
  // one test share the same table.
  std::filesystem::path journal() {
    const auto f = fichier_journal(dir_.path());
    if (!std::filesystem::exists(f)) Table::create(f, schema_journal());
    return f;
  }

  TempDir dir_;
};

// Two "Ar Vag" rows surround one row of another ship. The report must number them 1 and 2,
// although they are records 1 and 3, and leave out the other ship's row.
TEST_F(Etats, LogbookReportKeepsTheShipsEntriesNumberedWithoutGaps) {
  const auto f = journal();
  // Longer than 255 characters and holding characters outside Windows-1252, so it tests both the
  // whole Informations line and the encoding.
  const std::string longue = "Départ de Gâvres → Groix, " + std::string(280, 'x') + "fin";
  {
    auto t = Table::open(f);
    // Cap_fond 271.5 is expected as 272°, but 90.5 on the third row as 90°: halves go to the even
    // degree. 12.34 comes out with a decimal comma, as "12,34nm".
    ajouter(t, "Ar Vag", "2024-07-14 10:30:15", kLat1, kLon1, {{"Cap_fond", 271.5}, {"Vitesse_fond", 6.5}, {"Loch", 12.34}});
    ajouter(t, "Autre", "2024-07-14 10:45:00", kLat2, kLon2, {{"Cap_fond", 1}, {"Vitesse_fond", 1}, {"Loch", 1}}, "autre");
    ajouter(t, "Ar Vag", "2024-07-14 11:00:00", kLat2, kLon2, {{"Cap_fond", 90.5}, {"Vitesse_fond", 0}, {"Loch", 15}});
  }
  // The table is named after its file by the table layer.
  sqlite3* db = nullptr;
  sqlite3_open(f.c_str(), &db);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type='table'", -1, &st, nullptr);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  // The raw UPDATE in informations_brutes names the table "journal", so the test first checks that
  // the table layer gave it this name.
  const std::string nom_table = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
  sqlite3_finalize(st);
  sqlite3_close(db);
  ASSERT_EQ(nom_table, "journal");
  // Rowid 3 is the second "Ar Vag" row. Its text passes the 255-character limit of the field and
  // must still be printed whole in the report.
  informations_brutes(f, 3, longue);

  // The report is written to "journal.txt" in the given folder, and its path is returned.
  const auto fichier = imprimer_journal(dir_.path(), "Ar Vag");
  EXPECT_EQ(fichier, dir_.path() / "journal.txt");
  const std::string attendu =
      "Num  Date               Position                      Route fond       Loch          \r\n" + tirets(85) +
      "1    14/07/2024 10:30:15 47°42,0000' N   3°21,1200' W 272°   6,5Kn     12,34nm       \r\n"
      "Informations: \r\n" +
      tirets(85) +
      "2    14/07/2024 11:00:00 47°45,5000' S 174°48,0000' E 90°    0Kn       15nm          \r\n"
      "Informations: Départ de Gâvres ? Groix, " +
      std::string(280, 'x') + "fin\r\n" + tirets(85);
  // Read back through iconv, the arrow, which has no Windows-1252 byte, comes out as "?". The
  // other accented letters and the degree sign come back intact.
  EXPECT_EQ(iconv_1252(fichier), attendu);
  const std::string octets = lire(fichier);
  // One byte per character: the degree sign is 0xB0.
  EXPECT_NE(octets.find("272\xB0   6,5Kn"), std::string::npos);
  // No UTF-8 two-byte degree sign may remain in the raw file.
  EXPECT_EQ(octets.find("\xC2\xB0"), std::string::npos);
  // The other ship's Informations text must not leak into the report.
  EXPECT_EQ(octets.find("autre"), std::string::npos);
}

TEST_F(Etats, ValuesPastTheLastColumnAreCutButInformationsStayWhole) {
  const auto f = journal();
  {
    auto t = Table::open(f);
    // Loch 123456789.125 prints as "123456789,125nm", 15 characters. The Loch column and the line
    // end at column 85, so the last "m" is dropped and the value ends in "n".
    ajouter(t, "Ar Vag", "2024-07-14 10:30:15", kLat1, kLon1, {{"Loch", 123456789.125}}, "court");
  }
  // texte_journal returns the report text without writing a file. The test measures that text in
  // UTF-8 bytes.
  const std::string texte = texte_journal(f, "Ar Vag");
  // Skips the header and the rule to the first entry line, which starts with its number 1.
  const auto debut = texte.find("\r\n1 ") + 2;
  const std::string ligne = texte.substr(debut, texte.find("\r\n", debut) - debut);
  // 85 characters (the two degree signs are two bytes each in UTF-8); "nm"
  // cut at column 85.
  EXPECT_EQ(ligne.size(), 87u);
  EXPECT_TRUE(ligne.ends_with("     123456789,125n")) << ligne;
  // The Informations line is not cut to the column width.
  EXPECT_NE(texte.find("\r\nInformations: court\r\n"), std::string::npos);
}

TEST_F(Etats, ReadingsReportLaysEveryColumn) {
  // The readings table can be any file, here in a subfolder with another name. The report still
  // goes to the given folder.
  const auto f = dir_.path() / "Releves" / "archive.db";
  {
    Table::create(f, schema_journal());
    auto t = Table::open(f);
    ajouter(t, "Ar Vag", "2024-07-14 10:30:15", kLat1, kLon1,
            {{"Cap_fond", 10.4},
             {"Vitesse_fond", 5.25},
             {"Cap_surface", 359.6},
             {"Vitesse_surface", 5},
             {"Vent_apparent_origine", 45},
             {"Vent_apparent_vitesse", 15.5},
             {"Vent_reel_origine", 60.5},
             {"Vent_reel_vitesse", 12},
             {"Loch", 3.5},
             {"sondeur", -12.4}},
            "GSM: tout va bien");
    ajouter(t, "Autre", "2024-07-14 10:31:00", kLat2, kLon2, {});
  }
  // Only the "Ar Vag" row is printed. The second row, of another ship with no numbers set, is left
  // out.
  const auto fichier = imprimer_releves(dir_.path(), f, "Ar Vag");
  // New files take the lower-case name, as every new file of the installation.
  EXPECT_EQ(fichier, dir_.path() / "releves.txt");
  // Showing the same rounding as the logbook: 10.4 gives 10°, 359.6 gives 360° and 60.5 gives 60°.
  // The negative sounding keeps its sign as "-12,4m".
  const std::string attendu =
      "Num  Date               Position                      Route fond       Route surface    Vent apparent    "
      "Vent reel        Loch      Sondeur   \r\n" +
      tirets(141) +
      "1    14/07/2024 10:30:15 47°42,0000' N   3°21,1200' W 10°    5,25Kn    360°   5Kn       45°    15,5Kn    "
      "60°    12Kn      3,5nm     -12,4m    \r\n"
      "Informations: GSM: tout va bien\r\n" +
      tirets(141);
  EXPECT_EQ(iconv_1252(fichier), attendu);
}

TEST_F(Etats, AReadingsTableWithoutSomeColumnsLeavesThemBlankAndAMissingOneIsAnError) {
  const auto f = dir_.path() / "vieux.db";
  // A table with only Identification and Date. Every other column of the readings report is
  // missing from it.
  Table::create(f, {{{"Identification", FieldType::Text, 20}, {"Date", FieldType::DateTime, 0}}, {}});
  {
    auto t = Table::open(f);
    t.append();
    t.set_string("Identification", "Ar Vag");
    t.set_string("Date", "2024-07-14 10:30:15");
    t.post();
  }
  const std::string texte = texte_releves(f, "Ar Vag");
  // The missing columns come out as spaces up to the line end, and the Informations line is still
  // printed, empty.
  EXPECT_NE(texte.find("\r\n1    14/07/2024 10:30:15" + std::string(118, ' ') + "\r\nInformations: \r\n"),
            std::string::npos);
  // A table file that does not exist throws TableError, and no report file is left behind.
  EXPECT_THROW(texte_releves(dir_.path() / "absent.db", "Ar Vag"), platform::TableError);
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "releves.txt"));
}

TEST_F(Etats, MarksReportNumbersEveryMarkInKeyOrder) {
  const auto f = dir_.path() / "bd" / "mark.db";
  // Nom_court is given as the key, so the report lists the marks in name order, not in the order
  // they were added.
  Table::create(f, {{{"Nom_court", FieldType::Text, 20},
                     {"Slatitude", FieldType::Text, 20},
                     {"Slongitude", FieldType::Text, 20}},
                    {"Nom_court"}});
  {
    auto t = Table::open(f);
    // Zulu is added first but must come third; its 19-character name fills its column.
    for (auto [nom, lat, lon] : {std::tuple{"Zulu du large et de", kLat2, kLon2}, std::tuple{"Alpha", kLat1, kLon1},
                                 std::tuple{"Mike", kLat1, kLon2}}) {
      t.append();
      t.set_string("Nom_court", nom);
      t.set_string("Slatitude", lat);
      t.set_string("Slongitude", lon);
      t.post();
    }
  }
  const std::string texte = iconv_1252(imprimer_marques(dir_.path()));
  // The marks report has a 60-column layout with no date, and it has no Informations line.
  EXPECT_EQ(texte.substr(0, 62), "Num  Marque                   Position                      \r\n");
  EXPECT_NE(texte.find("\r\n1    Alpha                     47°42,0000' N   3°21,1200' W \r\n" + tirets(60)),
            std::string::npos);
  EXPECT_NE(texte.find("\r\n3    Zulu du large et de       47°45,5000' S 174°48,0000' E \r\n" + tirets(60)),
            std::string::npos);
  EXPECT_EQ(texte.find("Informations"), std::string::npos);
}

TEST_F(Etats, ARerunReplacesTheFileAndAFailedOneKeepsIt) {
  const auto f = journal();
  {
    auto t = Table::open(f);
    ajouter(t, "Ar Vag", "2024-07-14 10:30:15", kLat1, kLon1, {}, "premier");
  }
  // The first run writes a report holding "premier". The record is then edited so that the second
  // run gives different content.
  imprimer_journal(dir_.path(), "Ar Vag");
  {
    auto t = Table::open(f);
    t.first();
    t.edit();
    t.set_string("Informations", "second");
    t.post();
  }
  const auto fichier = imprimer_journal(dir_.path(), "Ar Vag");
  const std::string second = lire(fichier);
  EXPECT_NE(second.find("second"), std::string::npos);
  EXPECT_EQ(second.find("premier"), std::string::npos);
  // Only the report in the folder, no temporary left behind.
  int fichiers = 0;
  // directory_iterator does not go into subfolders, so only files directly in the folder are
  // counted. A temporary file left beside the report would make the count 2.
  for (const auto& e : std::filesystem::directory_iterator(dir_.path())) fichiers += e.is_regular_file();
  EXPECT_EQ(fichiers, 1);

  // The temporary file's place is taken: the write fails, the file stays.
  auto bloque = fichier;
  // The report is written through a temporary file named after the target with ".tmp" and the
  // process id. A directory at that path makes the write fail.
  bloque += ".tmp" + std::to_string(::getpid());
  std::filesystem::create_directories(bloque / "plein");
  // The failed run for another ship throws ErreurEcriture and leaves the earlier report byte for
  // byte as it was.
  EXPECT_THROW(imprimer_journal(dir_.path(), "Autre"), contrats::ErreurEcriture);
  EXPECT_EQ(lire(fichier), second);
}

TEST_F(Etats, TheChartPictureIsABitmapOfTheControlsSize) {
  QImage vue(500, 300, QImage::Format_RGB32);
  vue.fill(QColor(10, 80, 160));
  // The 500 x 300 view is put into a 640 x 280 picture: inside the view's width the view's pixels
  // show, and beyond it the picture is white.
  const QImage image = image_controle(vue, 640, 280);
  ASSERT_EQ(image.size(), QSize(640, 280));
  EXPECT_EQ(image.pixelColor(499, 10), QColor(10, 80, 160));
  EXPECT_EQ(image.pixelColor(600, 10), QColor(Qt::white));  // beyond the view
  const auto fichier = ecrire_image_carte(dir_.path(), image);
  EXPECT_EQ(fichier, dir_.path() / "ecran_scann.bmp");
  // The file command checks that the written "ecran_scann.bmp" is a real BMP with the control's
  // size.
  const std::string file = sortie("file -b '" + fichier.string() + "'");
  EXPECT_NE(file.find("PC bitmap"), std::string::npos) << file;
  EXPECT_NE(file.find("640 x 280"), std::string::npos) << file;
  // An empty image is refused with invalid_argument instead of being written.
  EXPECT_THROW(ecrire_image_carte(dir_.path(), QImage()), std::invalid_argument);
}

}  // namespace
}  // namespace corvel::alvo::journal
