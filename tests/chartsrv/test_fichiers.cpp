// Answer files and the mailbox's numbers.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <fstream>
#include <iterator>

#include "chartsrv/entier_en_tete.hpp"
#include "chartsrv/fichiers_reponse.hpp"
#include "qt_application.hpp"
#include "temp_dir.hpp"

namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new QtApplication<QGuiApplication>);

// The whole file as raw bytes, so CR and 0xC9 bytes can be compared exactly.
std::string lire(const std::filesystem::path& f) {
  std::ifstream in(f, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(EntierEnTete, CommeLeLitLeServeur) {
  struct Cas {
    const char* texte;
    std::int32_t attendu;
  };
  // Leading blanks and one sign are accepted, and digits are read up to the first other character:
  // "12abc" gives 12, "3.9" gives 3. No digits give 0, and out-of-range values clamp to the int32
  // limits.
  for (const Cas c : {Cas{"019", 19}, {"-1", -1}, {"A", 0}, {"", 0}, {"12abc", 12}, {" 7", 7}, {"+3", 3},
                      {"-0", 0}, {"99999999999", 2147483647}, {"-99999999999", -2147483647 - 1}, {"3.9", 3}})
    EXPECT_EQ(corvel::chartsrv::entier_en_tete(c.texte), c.attendu) << c.texte;
}

TEST(FichierReponse, CrlfWindows1252EtRemplacementEntier) {
  TempDir d;
  const auto f = d.path() / "expand.txt";
  // Each LF becomes CRLF and É becomes the single Windows-1252 byte 0xC9. An empty text gives an
  // empty file, not a missing one.
  ASSERT_TRUE(corvel::chartsrv::ecrire_fichier_reponse(f, "\n-> Épave\nDepth: 5.400000 m\n"));
  EXPECT_EQ(lire(f), "\r\n-> \xC9pave\r\nDepth: 5.400000 m\r\n");
  ASSERT_TRUE(corvel::chartsrv::ecrire_fichier_reponse(f, ""));
  EXPECT_EQ(lire(f), "");
}

TEST(FichierReponse, EchecLaisseCeQuiEtaitLa) {
  // The rename cannot replace a non-empty folder of that name: what was
  // there stays, and no temporary file is left beside it.
  TempDir d;
  const auto f = d.path() / "ports.txt";
  // A folder stands where the answer file should go, with a file inside it that must survive.
  std::filesystem::create_directory(f);
  std::ofstream(f / "garde") << "ancien";
  EXPECT_FALSE(corvel::chartsrv::ecrire_fichier_reponse(f, "nouveau\n"));
  EXPECT_EQ(lire(f / "garde"), "ancien");
  // The only entry left in d is that folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(d.path()), {}), 1) << "no temporary file left";
}

TEST(FichierReponse, DossierAbsentNeCreeRien) {
  TempDir d;
  // The parent folder is missing: writing fails, and the folder is not created.
  EXPECT_FALSE(corvel::chartsrv::ecrire_fichier_reponse(d.path() / "absent" / "maree.txt", "1\n"));
  EXPECT_FALSE(std::filesystem::exists(d.path() / "absent"));
}

TEST(Image, PublieeNumeroteeEtRemplacee) {
  TempDir d;
  QImage a(32, 24, QImage::Format_ARGB32_Premultiplied);
  a.fill(Qt::red);
  // The number is stored in the picture's "Numero" text.
  ASSERT_TRUE(corvel::chartsrv::publier_image(d.path(), "Titre ...", a, 7));
  // One publication gives exactly one file in the folder.
  const auto chemins = std::vector<std::filesystem::path>(std::filesystem::directory_iterator(d.path()), {});
  ASSERT_EQ(chemins.size(), 1u);
  const QImage lue(QString::fromStdString(chemins.front().string()));
  EXPECT_EQ(lue.size(), QSize(32, 24));
  EXPECT_EQ(lue.text("Numero"), "7");
  a.fill(Qt::blue);
  // Same title: the second publication replaces the first file at the same path, with the new
  // number and the new pixels.
  ASSERT_TRUE(corvel::chartsrv::publier_image(d.path(), "Titre ...", a, 8));
  const QImage suivante(QString::fromStdString(chemins.front().string()));
  EXPECT_EQ(suivante.text("Numero"), "8");
  EXPECT_EQ(QColor(suivante.pixel(0, 0)), QColor(Qt::blue));
  // Publishing into a missing folder fails.
  EXPECT_FALSE(corvel::chartsrv::publier_image(d.path() / "absent", "Titre ...", a, 9));
}
