// The remote-assistance server as a real child process: started once, its
// password in a 0600 file and never on its command line, ended by its owner.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "alvo/aide/serveur_assistance.hpp"
#include "qt_application.hpp"
#include "temp_dir.hpp"

namespace corvel::alvo::aide {
namespace {

namespace fs = std::filesystem;

// Installs a QCoreApplication for the whole suite, so qWaitFor and processEvents have an
// application; the pointer only forces registration at static initialization.
const auto* const kApp = ::testing::AddGlobalTestEnvironment(new QtApplication<QCoreApplication>);
constexpr int kAttenteMs = 20000;  // bound of a condition wait, never a pause

// The whole file as one string; an unopenable file gives an empty string.
std::string lire(const fs::path& f) {
  std::ifstream in(f);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Lines without their newline; a missing file gives an empty vector, which the waits below treat
// as "not yet written".
std::vector<std::string> lignes(const fs::path& f) {
  std::vector<std::string> v;
  std::ifstream in(f);
  for (std::string l; std::getline(in, l);) v.push_back(l);
  return v;
}

// Signal 0 sends nothing; kill returns 0 only when the process exists and can be signalled.
bool vivant(pid_t pid) { return ::kill(pid, 0) == 0; }

// Each of 200 draws must be 8 alphanumeric characters, none of them 0, O, 1, l or I; the set must
// end with 200 entries, so a single repeat fails.
TEST(MotDePasse, EightReadableCharactersFromTheSecureSourceNeverTwiceTheSame) {
  std::set<std::string> vus;
  for (int i = 0; i < 200; ++i) {
    const auto m = mot_de_passe_aleatoire();
    ASSERT_EQ(m.size(), 8u);
    for (const char c : m) {
      EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << m;
      EXPECT_EQ(std::string("0O1lI").find(c), std::string::npos) << m;
    }
    vus.insert(m);
  }
  EXPECT_EQ(vus.size(), 200u);
}

// The exact argument vector, in order; it carries the password file's path and never the password
// itself.
TEST(ArgumentsServeur, NameTheDisplayAndTheFileButNeverThePassword) {
  const auto a = arguments_serveur(":0", "/run/user/1000/corvel/.assistance-12");
  const std::vector<std::string> attendus{"-display", ":0", "-passwdfile", "/run/user/1000/corvel/.assistance-12",
                                          "-nevershared", "-once"};
  EXPECT_EQ(a, attendus);
}

// The umask is set to 0 before construction, so the 0600 mode must come from the code rather than
// the process mask; leaving the scope must delete the file.
TEST(FichierMotDePasse, IsReadableByTheUserAloneWhateverTheUmask) {
  TempDir d;
  const mode_t avant = ::umask(0);
  {
    FichierMotDePasse f(d.path(), ".assistance-1", "Ab3dEf7h");
    ::umask(avant);
    // Of all the permission bits, only owner read and write may remain, and the content is the
    // password followed by a newline.
    EXPECT_EQ(fs::status(f.chemin()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(lire(f.chemin()), "Ab3dEf7h\n");
  }
  ::umask(avant);
  EXPECT_FALSE(fs::exists(d.path() / ".assistance-1"));
}

// A symlink already sits at the file's name and points at another file; the object must replace
// the link, and the link's target must keep its content.
TEST(FichierMotDePasse, ALinkPlantedInItsPlaceIsReplacedNotFollowed) {
  TempDir d;
  const auto cible = d.write("victime", "intact");
  fs::create_symlink(cible, d.path() / ".assistance-2");
  {
    FichierMotDePasse f(d.path(), ".assistance-2", "Ab3dEf7h");
    EXPECT_FALSE(fs::is_symlink(f.chemin()));
    EXPECT_EQ(lire(f.chemin()), "Ab3dEf7h\n");
  }
  EXPECT_EQ(lire(cible), "intact");
}

// A folder below /proc cannot be created or written there, so construction must throw
// ErreurAssistance.
TEST(FichierMotDePasse, AnUnwritableFolderIsAnError) {
  EXPECT_THROW(FichierMotDePasse("/proc/nulle-part", ".assistance-3", "x"), ErreurAssistance);
}

// A stand-in server: it writes its pid and arguments to `journal`, then
// waits (or ends at once when `reste` is false).
class ServeurFactice : public ::testing::Test {
 protected:
  // Writes the stub as winvnc4; it appends "pid arguments" to journal, and with reste it execs
  // sleep, which keeps the same pid as the shell that logged it.
  fs::path bouchon(bool reste) {
    const auto f = d_.path() / "winvnc4";
    std::ofstream(f) << "#!/bin/sh\n"
                     << "echo \"$$ $*\" >> '" << journal_.string() << "'\n"
                     << (reste ? "exec sleep 600\n" : "exit 0\n");
    fs::permissions(f, fs::perms::owner_all);
    return f;
  }
  // The line the server wrote, split at blanks.
  std::vector<std::string> appel(std::size_t i) {
    std::vector<std::string> mots;
    // at throws if the server has not written line i yet.
    std::istringstream in(lignes(journal_).at(i));
    for (std::string m; in >> m;) mots.push_back(m);
    return mots;
  }
  TempDir d_;
  // The initializer creates the run folder before runtime_ takes its path; d_ is declared first,
  // so it already exists.
  const fs::path runtime_ = [this] {
    fs::create_directory(d_.path() / "run");
    return d_.path() / "run";
  }();
  // The journal file is created only when a stub first runs, so its absence proves no start
  // happened.
  const fs::path journal_ = d_.path() / "journal";
};

// pid and fichier are declared outside the scope so both can be checked after s is destroyed.
TEST_F(ServeurFactice, StartedOnceItsPasswordInAPrivateFileThenEndedByItsOwner) {
  const auto programme = bouchon(true);
  pid_t pid = 0;
  fs::path fichier;
  {
    ServeurAssistance s(runtime_);
    EXPECT_FALSE(s.actif());
    const std::string m = s.demarrer(programme, ":7");
    ASSERT_TRUE(s.actif());
    // Waits for the stub to log itself instead of sleeping, bounded by kAttenteMs.
    ASSERT_TRUE(QTest::qWaitFor([&] { return lignes(journal_).size() == 1; }, kAttenteMs));
    // A second request while it runs gives the same password and no second server.
    EXPECT_EQ(s.demarrer(programme, ":7"), m);
    // Lets pending events run before recounting, so a second start would have a chance to appear
    // as a second line.
    QCoreApplication::processEvents();
    EXPECT_EQ(lignes(journal_).size(), 1u);

    const auto a = appel(0);
    // The first word is the shell's $$, which exec hands on to sleep, so it must equal the pid the
    // owner holds.
    pid = static_cast<pid_t>(std::stol(a.at(0)));
    EXPECT_EQ(pid, s.pid());
    fichier = s.fichier_mot_de_passe();
    EXPECT_EQ(fichier.parent_path(), runtime_);
    EXPECT_EQ(fichier.filename().string().front(), '.');  // never a bus endpoint's name
    const std::vector<std::string> args(a.begin() + 1, a.end());
    EXPECT_EQ(args, arguments_serveur(":7", fichier));
    // The password must not appear among the arguments.
    EXPECT_EQ(std::find(args.begin(), args.end(), m), args.end());
    EXPECT_EQ(fs::status(fichier).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(lire(fichier), m + "\n");
    EXPECT_TRUE(vivant(pid));
  }
  // Its owner gone, the server is gone and so is its password.
  EXPECT_FALSE(vivant(pid));
  EXPECT_FALSE(fs::exists(fichier));
}

// arreter clears the password; the restart must draw a different one and write it to the file, and
// the final wait confirms the second stub ran.
TEST_F(ServeurFactice, AfterAStopTheNextStartHasANewPassword) {
  const auto programme = bouchon(true);
  ServeurAssistance s(runtime_);
  const std::string premier = s.demarrer(programme, ":0");
  ASSERT_TRUE(QTest::qWaitFor([&] { return lignes(journal_).size() == 1; }, kAttenteMs));
  s.arreter();
  EXPECT_FALSE(s.actif());
  EXPECT_TRUE(s.mot_de_passe().empty());
  const std::string second = s.demarrer(programme, ":0");
  EXPECT_NE(premier, second);
  EXPECT_EQ(lire(s.fichier_mot_de_passe()), second + "\n");
  ASSERT_TRUE(QTest::qWaitFor([&] { return lignes(journal_).size() == 2; }, kAttenteMs));
}

// The stub exits at once; without any call to arreter, the owner must notice the end and remove
// the password file.
TEST_F(ServeurFactice, AServerThatEndsOnItsOwnTakesItsPasswordFileWithIt) {
  const auto programme = bouchon(false);
  ServeurAssistance s(runtime_);
  s.demarrer(programme, ":0");
  const auto fichier = s.fichier_mot_de_passe();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !s.actif(); }, kAttenteMs));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !fs::exists(fichier); }, kAttenteMs));
}

// An empty display and a non-executable file both throw; afterwards the runtime folder is empty
// and the stub never ran, since the journal is absent.
TEST_F(ServeurFactice, NoDisplayOrAProgramThatCannotRunStartsNothingAndLeavesNoFile) {
  const auto programme = bouchon(true);
  ServeurAssistance s(runtime_);
  EXPECT_THROW(s.demarrer(programme, ""), ErreurAssistance);
  const auto texte = d_.write("pas_un_programme", "rien");  // not executable
  EXPECT_THROW(s.demarrer(texte, ":0"), ErreurAssistance);
  EXPECT_FALSE(s.actif());
  EXPECT_TRUE(fs::is_empty(runtime_));
  EXPECT_FALSE(fs::exists(journal_));
}

}  // namespace
}  // namespace corvel::alvo::aide
