// The launcher's steps apart from its window: placement on any screen, the
// sponsor lines, the chart server's files put in place beside a running copy.
#include <gtest/gtest.h>

#include <QProcess>

#include <fstream>
#include <sstream>

#include "launcher/lancement.hpp"
#include "launcher/placement.hpp"
#include "launcher/sponsor.hpp"
#include "launcher/volumes.hpp"
#include "platform/ini_file.hpp"
#include "temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using namespace corvel::launcher;
using corvel::platform::IniFile;

// One placement case: the screen's rectangle and the top-left point expected for a 361 × 263
// window; `nom` becomes the instance's name in the test output.
struct CasPlacement {
  const char* nom;
  QRect ecran;
  QPoint attendu;
};

class Placement : public ::testing::TestWithParam<CasPlacement> {};

TEST_P(Placement, CentredAcrossAndAlwaysOnScreen) {
  // `placement` gets the screen's geometry and the window size and returns the window's top-left
  // corner in desktop coordinates.
  EXPECT_EQ(placement(GetParam().ecran, QSize(361, 263)), GetParam().attendu);
}

// Worked numbers: on 1920 × 1080, x = 960 - 180 - 1 = 779 (361 / 2 truncates to 180) and y = 540 -
// 336 = 204. On the second screen, 640 - 181 = 459 is added to its left edge 1920. On 300 × 200
// both results are negative, so both are clamped to 0.
INSTANTIATE_TEST_SUITE_P(
    Cas, Placement,
    ::testing::Values(
        // Height / 2 - 336 and width / 2 - 361 / 2 - 1, as long as it is on screen.
        CasPlacement{"HautEcran", QRect(0, 0, 1920, 1080), QPoint(779, 204)},
        CasPlacement{"Juste672", QRect(0, 0, 1024, 672), QPoint(331, 0)},
        // 600 / 2 - 336 = -36 would put the caption off screen.
        CasPlacement{"Ecran800x600", QRect(0, 0, 800, 600), QPoint(219, 0)},
        CasPlacement{"SecondEcran", QRect(1920, 0, 1280, 1024), QPoint(1920 + 459, 176)},
        CasPlacement{"TropPetit", QRect(0, 0, 300, 200), QPoint(0, 0)}),
    [](const auto& i) { return i.param.nom; });

// Version in updater.ini overwrites both Version and Caption in sponsor.ini. Texte1 and Texte2 are
// returned as read. Keys it does not concern, such as Page, survive the rewrite.
TEST(Sponsor, TheInstalledVersionBecomesVersionAndCaptionAndTheLabelsAreRead) {
  TempDir d;
  d.write("sponsor.ini", "[Sponsor]\nTexte1=Chantier naval\nTexte2=Lorient\nVersion=ancienne\nCaption=ancienne\nPage=x\n");
  d.write("updater.ini", "[Sponsor]\nVersion=Alvo 3G v4\nPossible=OUI\n");
  const auto t = preparer_sponsor(d.path());
  EXPECT_EQ(t.texte1, "Chantier naval");
  EXPECT_EQ(t.texte2, "Lorient");
  EXPECT_EQ(t.version, "Alvo 3G v4");
  // Reads sponsor.ini back from disk, so the Caption check proves that `preparer_sponsor` wrote
  // the file and did not only return the value.
  const IniFile s(d.path() / "sponsor.ini");
  EXPECT_EQ(s.read_string("Sponsor", "Caption", ""), "Alvo 3G v4");
  EXPECT_EQ(s.read_string("Sponsor", "Page", ""), "x");
}

// With sponsor.ini and no updater.ini, the stored values are left as they are. In a folder with
// neither file, all three fields come back empty.
TEST(Sponsor, WithoutUpdaterIniVersionAndCaptionStayAndWithoutSponsorIniTheLabelsAreEmpty) {
  TempDir d;
  d.write("sponsor.ini", "[Sponsor]\nVersion=v1\nCaption=Titre\n");
  EXPECT_EQ(preparer_sponsor(d.path()).version, "v1");
  EXPECT_EQ(IniFile(d.path() / "sponsor.ini").read_string("Sponsor", "Caption", ""), "Titre");
  TempDir vide;
  const auto t = preparer_sponsor(vide.path());
  EXPECT_EQ(t.texte1 + t.texte2 + t.version, "");
}

// Reads the whole file in binary mode, so the comparisons are byte for byte, line endings
// included.
std::string lire(const fs::path& f) {
  std::ostringstream s;
  s << std::ifstream(f, std::ios::binary).rdbuf();
  return s.str();
}

// `copier_xmap` returns how many files it took from XMAP: 1 while XMAP holds only chartsrv, 2 once
// CMWIN32.DLL is added. An installed file with no source in XMAP keeps its old content.
TEST(Xmap, TheFilesAreReplacedBesideARunningChartServerAndAMissingSourceLeavesTheOldOne) {
  TempDir d;
  fs::create_directories(d.path() / "XMAP");
  // The installed chart server is running from its file.
  fs::copy_file("/bin/sleep", d.path() / "chartsrv");
  QProcess serveur;
  serveur.start(QString::fromStdString((d.path() / "chartsrv").string()), {"30"});
  ASSERT_TRUE(serveur.waitForStarted());
  d.write("XMAP/chartsrv", "#!/bin/sh\necho nouveau\n");
  fs::permissions(d.path() / "XMAP" / "chartsrv", fs::perms::owner_all);
  d.write("cmWin32.dll", "ancienne");
  EXPECT_EQ(copier_xmap(d.path()), 1);
  EXPECT_EQ(lire(d.path() / "chartsrv"), "#!/bin/sh\necho nouveau\n");
  EXPECT_TRUE((fs::status(d.path() / "chartsrv").permissions() & fs::perms::owner_exec) != fs::perms::none);
  EXPECT_EQ(lire(d.path() / "cmWin32.dll"), "ancienne");
  // Replacing the file must neither end nor disturb the running server.
  EXPECT_EQ(serveur.state(), QProcess::Running);
  // Kill and wait, so that no process is still running from the temporary folder once the test
  // ends.
  serveur.kill();
  serveur.waitForFinished();
  // The Windows names are found without case.
  d.write("XMAP/CMWIN32.DLL", "nouvelle");
  // The count is 2 because chartsrv is copied again along with the DLL. The mixed-case installed
  // name is overwritten with the upper-case source's bytes.
  EXPECT_EQ(copier_xmap(d.path()), 2);
  EXPECT_EQ(lire(d.path() / "cmWin32.dll"), "nouvelle");
}

// Called with no argument, `volumes_amovibles` looks at this machine's mounts; each path it
// returns must lie under /media/, /run/media/ or /mnt/.
TEST(Volumes, OnlyVolumesMountedWhereRemovableMediaGoAreOffered) {
  // The root and system mounts of this machine are never offered.
  for (const auto& v : volumes_amovibles()) {
    const std::string s = v.string();
    // `rfind(prefix, 0) == 0` is a starts-with test.
    EXPECT_TRUE(s.rfind("/media/", 0) == 0 || s.rfind("/run/media/", 0) == 0 || s.rfind("/mnt/", 0) == 0) << s;
  }
  // The overload taking a list of volumes offers none when the list holds only the root.
  EXPECT_TRUE(volumes_amovibles({QStorageInfo(QStringLiteral("/"))}).empty());
}

}  // namespace
