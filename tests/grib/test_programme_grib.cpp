// The program AlvoGrib itself: it writes the table in its working folder,
// tells alvo_exe (1324), hides and shows with alvo_exe's minimise and
// restore, and ends on WM_CLOSE.
#include <gtest/gtest.h>

#include <QProcess>

#include <tuple>

#include "attente.hpp"
#include "fixtures_grib.hpp"
#include "platform/bus_client.hpp"
#include "platform/table.hpp"
#include "programme.hpp"
#include "qt_application.hpp"
#include "temp_dir.hpp"

namespace corvel::grib::test {
namespace {

// Registers, for the whole test binary, a test environment built on QCoreApplication. The pointer
// is kept only so the call runs at static initialization.
const auto* const kApp = ::testing::AddGlobalTestEnvironment(new QtApplication<QCoreApplication>);

// A private bus for the program and the listener standing for alvo_exe.
class ProgrammeAlvoGrib : public ::testing::Test {
 protected:
  // Makes a private bus folder, opened to its owner only, and points CORVEL_RUNTIME_DIR at it both
  // in the children's environment and, through setenv, in this process. The listener, AlvoGrib and
  // the platform calls made here then meet on the same bus. The offscreen platform lets AlvoGrib
  // make its window without a display.
  ProgrammeAlvoGrib() {
    const auto bus = dir.path() / "bus";
    std::filesystem::create_directories(bus);
    std::filesystem::permissions(bus, std::filesystem::perms::owner_all);
    env.insert(QStringLiteral("CORVEL_RUNTIME_DIR"), QString::fromStdString(bus.string()));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    ::setenv("CORVEL_RUNTIME_DIR", bus.c_str(), 1);
  }
  TempDir dir;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
};

TEST_F(ProgrammeAlvoGrib, EcritPrevientEtSeFermeSurWmClose) {
  support::Ecoute alvo("alvo_exe", env);
  ASSERT_TRUE(alvo.demarree());
  support::Programme grib("AlvoGrib", env, dir.path(), dir.path() / "erreurs.txt");
  ASSERT_TRUE(grib.demarrer({QString::fromStdString(donnee("gfs_10m_uv_2p5deg.grib2").string())}));
  // Waits until the listener has counted exactly one message 1324. If it never comes, AlvoGrib's
  // error file is printed.
  ASSERT_TRUE(support::attendre([&] { return alvo.compte(1324) == 1; })) << grib.erreurs();
  EXPECT_EQ(platform::Table::open(dir.path() / "gribdata.db").record_count(), 10512);
  ASSERT_TRUE(platform::find_window("Alvo GRIB"));
  // Hidden and shown again it stays; WM_CLOSE ends it.
  EXPECT_EQ(platform::send_message("Alvo GRIB", platform::kBusHide), 1);
  EXPECT_EQ(platform::send_message("Alvo GRIB", platform::kBusShow), 1);
  EXPECT_TRUE(grib.tourne());
  EXPECT_TRUE(platform::post_message("Alvo GRIB", platform::WM_CLOSE));
  // Waits up to 20000 ms for AlvoGrib to end after WM_CLOSE.
  ASSERT_TRUE(grib.attendre_fin(20000));
  EXPECT_EQ(grib.code_sortie(), 0);
  // The window goes with the process.
  EXPECT_FALSE(platform::find_window("Alvo GRIB"));
}

// This file's surface field is 10u alone, with no 10v. AlvoGrib refuses it: it writes no table,
// sends no 1324, and stays up until WM_CLOSE.
TEST_F(ProgrammeAlvoGrib, FichierRefuseSansMessageNiTableChangee) {
  support::Ecoute alvo("alvo_exe", env);
  ASSERT_TRUE(alvo.demarree());
  support::Programme grib("AlvoGrib", env, dir.path(), dir.path() / "erreurs.txt");
  ASSERT_TRUE(grib.demarrer({QString::fromStdString(donnee("regular_gg_sfc.grib").string())}));
  // The refusal is read from the error file that AlvoGrib writes in dir.
  ASSERT_TRUE(support::attendre([&] { return grib.erreurs().find("Pas de vent à 10 m") != std::string::npos; }));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "gribdata.db"));
  EXPECT_EQ(alvo.compte(1324), 0);
  // After the refusal the program is still running, so it is closed as alvo_exe closes it.
  EXPECT_TRUE(platform::post_message("Alvo GRIB", platform::WM_CLOSE));
  ASSERT_TRUE(grib.attendre_fin(20000));
}

// alvoctl grib writes the table of the current directory as AlvoGrib does.
TEST(AlvoctlGrib, EcritDansLeDossierCourantOuRefuse) {
  TempDir dir;
  const QString alvoctl = QStringLiteral(CORVEL_BIN_DIR "/alvoctl");
  // Runs "alvoctl grib" with the given arguments in dir, waits up to 60 s, and returns the exit
  // code, stdout and stderr.
  const auto lancer = [&](const QStringList& args) {
    QProcess p;
    p.setWorkingDirectory(QString::fromStdString(dir.path().string()));
    p.start(alvoctl, QStringList{QStringLiteral("grib")} + args);
    p.waitForFinished(60000);
    return std::make_tuple(p.exitCode(), p.readAllStandardOutput().toStdString(), p.readAllStandardError().toStdString());
  };
  const QString gfs = QString::fromStdString(donnee("gfs_10m_uv_2p5deg.grib2").string());
  auto [code, sortie, erreurs] = lancer({gfs, QStringLiteral("--echeance"), QStringLiteral("120")});
  ASSERT_EQ(code, 0) << erreurs;
  EXPECT_EQ(sortie, "gfs_10m_uv_2p5deg.grib2 · échéance 120 h · valide le 2011-01-15 12:00 UTC · 10512 points\n");
  EXPECT_EQ(platform::Table::open(dir.path() / "gribdata.db").record_count(), 10512);
  // The table's bytes after the first import; the refusals that follow must leave them as they
  // are.
  const std::string avant = lire(dir.path() / "gribdata.db");
  std::tie(code, sortie, erreurs) = lancer({QString::fromStdString(donnee("uv_on_different_levels.grib").string())});
  // Exit code 1 marks a file refused for its content.
  EXPECT_EQ(code, 1);
  EXPECT_NE(erreurs.find("Pas de vent à 10 m"), std::string::npos) << erreurs;
  EXPECT_EQ(lire(dir.path() / "gribdata.db"), avant);
  std::tie(code, sortie, erreurs) = lancer({gfs, QStringLiteral("--echeance"), QStringLiteral("douze")});
  EXPECT_EQ(code, 2);
  std::tie(code, sortie, erreurs) = lancer({});
  EXPECT_EQ(code, 2);
  EXPECT_EQ(lire(dir.path() / "gribdata.db"), avant);
}

}  // namespace
}  // namespace corvel::grib::test
