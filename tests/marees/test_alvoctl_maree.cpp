// `alvoctl maree` run in a data folder: the extremes of the UTC day in time
// order in the agreed form, the full prediction, the curve picture, and a
// French message with status 1 for an unknown port or date.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QProcess>

#include <regex>
#include <string>

#include "marees/harmonique.hpp"
#include "marees/tables_maree.hpp"
#include "platform/csv_import.hpp"
#include "qt_application.hpp"
#include "temp_dir.hpp"

namespace corvel::marees {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new QtApplication<QCoreApplication>);
namespace fs = std::filesystem;

// An exit status plus stdout and stderr; -1 remains only if no status is stored.
struct Sortie {
  int code = -1;
  std::string out, err;
};

// Each test gets a temporary working folder whose bd subfolder holds reference.db and
// harmoniques.db, imported from the project's CSV files.
class AlvoctlMaree : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir_.path() / "bd");
    platform::import_csv(fs::path(CORVEL_DATA_DIR) / "bd" / "reference.csv", dir_.path() / "bd" / "reference.db",
                         schema_reference());
    platform::import_csv(fs::path(CORVEL_DATA_DIR) / "bd" / "harmoniques.csv",
                         dir_.path() / "bd" / "harmoniques.db", schema_harmoniques());
  }
  // Runs `alvoctl maree` with the given arguments in the temporary folder and allows it up to 60 s
  // to finish.
  Sortie lancer(const QStringList& arguments) {
    QProcess p;
    p.setWorkingDirectory(QString::fromStdString(dir_.path().string()));
    p.start(QStringLiteral(CORVEL_BIN_DIR "/alvoctl"), QStringList{QStringLiteral("maree")} + arguments);
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitCode(), p.readAllStandardOutput().toStdString(), p.readAllStandardError().toStdString()};
  }
  TempDir dir_;
};

TEST_F(AlvoctlMaree, ExtremesOfTheUtcDayInOrder) {
  // The default output and --complet must both print the same line format.
  for (const QStringList& options : {QStringList{}, QStringList{QStringLiteral("--complet")}}) {
    const auto s = lancer(QStringList{QStringLiteral("BREST"), QStringLiteral("2015-03-21")} + options);
    ASSERT_EQ(s.code, 0) << s.err;
    // Expected line form: PM or BM, the date, T, HH:MM, Z, then the height in metres with two
    // decimals.
    const std::regex ligne(R"((PM|BM) 2015-03-21T(\d\d):(\d\d)Z (\d+\.\d\d)\n)");
    int precedente = -1;
    std::string types;
    for (std::sregex_iterator i(s.out.begin(), s.out.end(), ligne), fin; i != fin; ++i) {
      // Minutes since midnight, e.g. 04:28 gives 268. They must rise strictly from line to line.
      const int minute = std::stoi((*i)[2]) * 60 + std::stoi((*i)[3]);
      EXPECT_GT(minute, precedente);
      precedente = minute;
      // Keeps the first letter of PM or BM, so four alternating extremes give "PBPB".
      types += (*i)[1].str()[0];
    }
    // Peer: High 04:28Z 7.83 | Low 10:52Z 0.43 | High 16:51Z 7.76 | Low 23:11Z 0.45.
    EXPECT_EQ(types, "PBPB") << s.out;
    EXPECT_NE(s.out.find("PM 2015-03-21T04:"), std::string::npos) << s.out;
  }
}

TEST_F(AlvoctlMaree, PictureOfTheCurve) {
  const auto png = dir_.path() / "courbe.png";
  const auto s = lancer({QStringLiteral("ST MALO"), QStringLiteral("2024-03-10"), QStringLiteral("--image"),
                         QString::fromStdString(png.string())});
  ASSERT_EQ(s.code, 0) << s.err;
  const QImage image(QString::fromStdString(png.string()));
  // The picture written by --image must be 800 × 400 pixels.
  EXPECT_EQ(image.size(), QSize(800, 400));
}

TEST_F(AlvoctlMaree, UnknownPortOrDateSaidInFrench) {
  struct Cas {
    QStringList arguments;
    const char* message;
  };
  // LORIENT is not a known port. Lowercase "brest" is refused too, so port names match
  // case-sensitively. 2015 is not a leap year, so 29 February is invalid. Day/month/year order is
  // refused.
  const Cas cas[] = {{{QStringLiteral("LORIENT"), QStringLiteral("2015-03-21")}, "port inconnu"},
                     {{QStringLiteral("brest"), QStringLiteral("2015-03-21")}, "port inconnu"},
                     {{QStringLiteral("BREST"), QStringLiteral("2015-02-29")}, "date invalide"},
                     {{QStringLiteral("BREST"), QStringLiteral("21/03/2015")}, "date invalide"}};
  for (const auto& c : cas) {
    const auto s = lancer(c.arguments);
    EXPECT_EQ(s.code, 1) << c.message;
    EXPECT_NE(s.err.find(c.message), std::string::npos) << s.err;
    // On error, nothing is written to stdout; the message goes to stderr only.
    EXPECT_TRUE(s.out.empty());
  }
  // Without reference.db, the tool exits with status 1 and a message containing "absente".
  fs::remove(dir_.path() / "bd" / "reference.db");
  const auto s = lancer({QStringLiteral("BREST"), QStringLiteral("2015-03-21")});
  EXPECT_EQ(s.code, 1);
  EXPECT_NE(s.err.find("absente"), std::string::npos) << s.err;
}

}  // namespace
}  // namespace corvel::marees
