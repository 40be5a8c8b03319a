// The I/O box on a pseudo-terminal: the test is the box. Polls and relay
// reads go out, input changes reach alvo_exe as 1327 (with the panel window
// never opened too), relay states and their times are kept, bad packets and
// noise change nothing, a vanished port is closed and told; relay commands go
// to the GSM program through "relais.txt". A table with values it cannot
// read, or held by another program, is told on the window's message line and
// neither stops the strip nor holds an alarm back.
#include <QApplication>
#include <QProcess>
#include <QTest>

#include <fstream>
#include <iterator>

#include "banc.hpp"
#include "qt_application.hpp"
#include "repetiteurs/boitier_es.hpp"
#include "repetiteurs/ui/liaison_boitier.hpp"
#include "repetiteurs/ui/tpcmar.hpp"
#include "repetiteurs/ui/tvoile.hpp"
#include "temp_dir.hpp"

namespace corvel::repetiteurs::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new QtApplication<QApplication>);

using support::attendre;
using S = PaquetBoitier::Sorte;

struct CasPaquet {
  std::string paquet;
  std::optional<S> sorte;
  int octet;
};

class Paquets : public ::testing::TestWithParam<CasPaquet> {};

TEST_P(Paquets, Lecture) {
  const auto& c = GetParam();
  const auto p = lire_paquet(c.paquet);
  ASSERT_EQ(p.has_value(), c.sorte.has_value()) << c.paquet;
  if (p) {
    EXPECT_EQ(p->sorte, *c.sorte);
    EXPECT_EQ(p->octet, c.octet);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Boitier, Paquets,
    ::testing::Values(CasPaquet{"I0010B", S::Entrees, 0x0B}, CasPaquet{"S00081", S::Relais, 0x81},
                      CasPaquet{"IXYZ0F+reste", S::Entrees, 0x0F}, CasPaquet{"F", S::Relire, 0},
                      CasPaquet{"N12", S::Relire, 0}, CasPaquet{"I001", std::nullopt, 0},
                      CasPaquet{"I0010b", std::nullopt, 0}, CasPaquet{"I0010G", std::nullopt, 0},
                      CasPaquet{"S000 1", std::nullopt, 0}, CasPaquet{"X0010B", std::nullopt, 0},
                      CasPaquet{"", std::nullopt, 0}, CasPaquet{std::string(21, 'I'), std::nullopt, 0}));

TEST(Boitier, CommandeEtRelaisTxt) {
  EXPECT_EQ(commande_relais(3, true), "MT OUT3=ON");
  EXPECT_EQ(commande_relais(1, false), "MT OUT1=OFF");
  TempDir d;
  ecrire_relais_txt(d.path() / "relais.txt", "Aurore", "MT OUT3=ON");
  std::ifstream in(d.path() / "relais.txt", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "Aurore\r\nMT OUT3=ON\r\n");
  EXPECT_TRUE(bit(0x81, 0) && bit(0x81, 7) && !bit(0x81, 1));
}

// The sqlite3 command-line program on a table file.
bool sqlite3_cli(const fs::path& fichier, const std::string& sql) {
  QProcess p;
  p.start(QStringLiteral("sqlite3"), {QString::fromStdString(fichier.string()), QString::fromStdString(sql)});
  return p.waitForFinished(support::kAttenteMs) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Another program holding the table's write lock: a real sqlite3 inside
// BEGIN EXCLUSIVE until lacher().
class Verrou {
 public:
  explicit Verrou(const fs::path& fichier) {
    p_.start(QStringLiteral("sqlite3"), {QString::fromStdString(fichier.string())});
    p_.write("BEGIN EXCLUSIVE;\nSELECT 'tenu';\n");
  }
  ~Verrou() {
    if (p_.state() != QProcess::NotRunning) {
      p_.kill();
      p_.waitForFinished();
    }
  }
  bool tenu() {
    return attendre([&] {
      sortie_ += p_.readAllStandardOutput();
      return sortie_.contains("tenu");
    });
  }
  bool lacher() {
    p_.write("ROLLBACK;\n.quit\n");
    p_.closeWriteChannel();
    return p_.waitForFinished(support::kAttenteMs) && p_.exitCode() == 0;
  }

 private:
  QProcess p_;
  QByteArray sortie_;
};

class Panneau : public ::testing::Test {
 protected:
  void SetUp() override {
    pty_ = &banc_.installation().port(5);
    auto t = ouvrir_pcmar(banc_.installation().table("PCMAR.db"));
    t.edit();
    t.set_string("Com", "COM5");
    t.post();
  }

  void ouvrir() {
    liaison_ = std::make_unique<LiaisonBoitier>(banc_.donnees(), [] { return std::string("Aurore"); });
    p_ = std::make_unique<TPCMAR>(*liaison_, Ecran{1024, 768});
    p_->show();
  }

  // Waits for `texte` to have arrived at the box, and takes it from what it read.
  bool recu(const std::string& texte) {
    return attendre([&] {
      pty_->read_into(lu_);
      const auto i = lu_.find(texte);
      if (i == std::string::npos) return false;
      lu_.erase(0, i + texte.size());
      return true;
    });
  }

  std::vector<std::pair<std::int64_t, std::int64_t>> alarmes() const {
    std::vector<std::pair<std::int64_t, std::int64_t>> r;
    for (const auto& m : alvo_.de(contrats::vers_alvo::kAlarmeBoitier)) r.emplace_back(m.wparam, m.lparam);
    return r;
  }

  Banc banc_;
  AlvoStandIn alvo_;
  support::PtyPair* pty_ = nullptr;
  std::unique_ptr<LiaisonBoitier> liaison_;
  std::unique_ptr<TPCMAR> p_;
  std::string lu_;
};

TEST_F(Panneau, InterrogeLeBoitierEtPrevientAlvo) {
  ouvrir();
  ASSERT_TRUE(p_->port_ouvert());
  EXPECT_TRUE(recu("S0\r\n"));  // relays read at start
  EXPECT_TRUE(recu("I0\r\n"));  // then the inputs, every 2 s
  // Inputs 1, 2 and 4 on: only those differing from the stored states are told.
  pty_->write("I0010B#");
  ASSERT_TRUE(attendre([&] { return alarmes().size() == 3; }));
  EXPECT_EQ(alarmes(), (std::vector<std::pair<std::int64_t, std::int64_t>>{{1, 1}, {2, 1}, {4, 1}}));
  // Noise, a short packet, lower case, 500 bytes without a stop, then input 4 off.
  pty_->write("zz#I00#I0010b#" + std::string(500, 'A') + "#I00003#");
  ASSERT_TRUE(attendre([&] { return alarmes().size() == 4; }));
  EXPECT_EQ(alarmes().back(), (std::pair<std::int64_t, std::int64_t>{4, 0}));
  auto t = platform::Table::open(banc_.installation().table("PCMAR.db"));
  t.first();
  EXPECT_EQ(t.as_float("Ala1"), 1);
  EXPECT_EQ(t.as_float("Ala3"), 0);
  EXPECT_EQ(t.as_float("Ala4"), 0);
  // The box asks to be read again.
  lu_.clear();
  pty_->write("F#");
  EXPECT_TRUE(recu("S0\r\n"));
}

// The skipper watching the gauges never opens "Panneau de commandes": the
// strip itself polls the box, and the window, opened later, shows what it
// already knows.
TEST_F(Panneau, LeBandeauSurveilleLeBoitierSansQueLePanneauSoitOuvert) {
  Tvoile voile(OptionsVoile{banc_.donnees(), Mode::Normal, Ecran{1024, 768}});
  voile.show();
  EXPECT_TRUE(recu("S0\r\n"));
  EXPECT_TRUE(recu("I0\r\n"));
  pty_->write("I0010B#");
  ASSERT_TRUE(attendre([&] { return alarmes().size() == 3; }));
  EXPECT_EQ(alarmes(), (std::vector<std::pair<std::int64_t, std::int64_t>>{{1, 1}, {2, 1}, {4, 1}}));
  EXPECT_TRUE(recu("I0\r\n"));  // polling goes on
  pty_->write("I00003#");
  ASSERT_TRUE(attendre([&] { return alarmes().size() == 4; }));
  EXPECT_EQ(alarmes().back(), (std::pair<std::int64_t, std::int64_t>{4, 0}));
  EXPECT_EQ(voile.boitier(), nullptr);

  voile.ouvrir_boitier();
  ASSERT_NE(voile.boitier(), nullptr);
  const auto couleur = [&](int i) { return voile.boitier()->entrees[i]->palette().color(QPalette::Window); };
  EXPECT_EQ(couleur(0), QColor(Qt::red));
  EXPECT_EQ(couleur(1), QColor(Qt::red));
  EXPECT_EQ(couleur(2), QColor(Qt::green));
  EXPECT_EQ(couleur(3), QColor(Qt::green));
  EXPECT_TRUE(voile.boitier()->port_ouvert());
  // Closing the window leaves the box watched.
  voile.boitier()->close();
  pty_->write("I00004#");
  ASSERT_TRUE(attendre([&] { return alarmes().size() == 7; }));
  EXPECT_EQ(alarmes().back(), (std::pair<std::int64_t, std::int64_t>{3, 1}));
}

TEST_F(Panneau, LeCouvercleOuvertSuspendLeSondageEtLaFermetureDuPanneauLeReprend) {
  ouvrir();
  ASSERT_TRUE(recu("I0\r\n"));
  QTest::mouseClick(p_->ouverture, Qt::LeftButton);
  ASSERT_TRUE(attendre([&] { return p_->couvercle->y() == kCouvercleOuvert; }));
  EXPECT_TRUE(liaison_->suspendu());
  // A window closed with its cover open must not leave the box unwatched.
  p_->close();
  EXPECT_FALSE(liaison_->suspendu());
  lu_.clear();
  EXPECT_TRUE(recu("I0\r\n"));
}

// A float field holding a word, a boolean holding "peut-être": the window
// opens, says what it could not read, keeps what it could, and the input whose
// stored state is unknown is told at its first reading.
TEST_F(Panneau, UneTableAuxValeursIllisiblesNArretePasLePanneauEtLAlarmePart) {
  {
    auto t = ouvrir_pcmar(banc_.installation().table("PCMAR.db"));
    t.edit();
    t.set_boolean("R2", true);
    t.set_string("Relais3", "Guindeau");
    t.set_float("Ala2", 1);
    t.post();
  }
  ASSERT_TRUE(sqlite3_cli(banc_.installation().table("PCMAR.db"),
                          "UPDATE pcmar SET Ala1 = 'abc', R1 = 'peut-être'"));
  ouvrir();
  EXPECT_NE(p_->message->text().indexOf(QStringLiteral("PCMAR.db : lecture impossible")), -1)
      << p_->message->text().toStdString();
  EXPECT_TRUE(p_->port_ouvert());  // "Com" was read
  EXPECT_FALSE(p_->relais_allume(1));
  EXPECT_TRUE(p_->relais_allume(2));
  EXPECT_EQ(p_->noms[2]->text(), QStringLiteral("Guindeau"));

  ASSERT_TRUE(recu("I0\r\n"));
  pty_->write("I00002#");  // input 2 on, as stored; input 1 off, stored state unreadable
  ASSERT_TRUE(attendre([&] { return alarmes().size() == 1; }));
  EXPECT_EQ(alarmes(), (std::vector<std::pair<std::int64_t, std::int64_t>>{{1, 0}}));
  // The state is written over the bad value, and the message line clears.
  EXPECT_TRUE(attendre([&] { return p_->message->text().isEmpty(); }));
  auto t = platform::Table::open(banc_.installation().table("PCMAR.db"));
  t.first();
  EXPECT_EQ(t.as_float("Ala1"), 0);
  EXPECT_EQ(t.as_float("Ala2"), 1);
}

TEST_F(Panneau, UnFichierQuiNEstPasUneTableNArretePasLePanneau) {
  const std::string abime = "pas une table\x01\x02";
  std::ofstream(banc_.installation().table("PCMAR.db"), std::ios::binary) << abime;
  ouvrir();
  EXPECT_NE(p_->message->text().indexOf(QStringLiteral("PCMAR.db : ouverture impossible")), -1)
      << p_->message->text().toStdString();
  EXPECT_FALSE(p_->port_ouvert());  // no "Com" to open
  // Its choice still opens the port, and the box is heard.
  p_->ComboPort->setCurrentText(QStringLiteral("COM5"));
  emit p_->ComboPort->textActivated(QStringLiteral("COM5"));
  ASSERT_TRUE(p_->port_ouvert());
  ASSERT_TRUE(recu("I0\r\n"));
  pty_->write("I00001#");
  ASSERT_TRUE(attendre([&] { return alarmes().size() == 4; }));
  EXPECT_EQ(alarmes().front(), (std::pair<std::int64_t, std::int64_t>{1, 1}));
  std::ifstream in(banc_.installation().table("PCMAR.db"), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), abime);  // left as it was
}

// Another program inside BEGIN EXCLUSIVE: the alarm goes out at once, the
// write that cannot be made is told, and made once the table is free.
TEST_F(Panneau, UneTableTenueParUnAutreProgrammeNePerdPasLAlarme) {
  ouvrir();
  ASSERT_TRUE(recu("I0\r\n"));
  Verrou verrou(banc_.installation().table("PCMAR.db"));
  ASSERT_TRUE(verrou.tenu());
  pty_->write("I00002#");
  ASSERT_TRUE(attendre([&] { return alarmes().size() == 1; }));
  EXPECT_EQ(alarmes(), (std::vector<std::pair<std::int64_t, std::int64_t>>{{2, 1}}));
  ASSERT_TRUE(attendre([&] { return !p_->message->text().isEmpty(); }));
  EXPECT_NE(p_->message->text().indexOf(QStringLiteral("PCMAR.db : écriture impossible")), -1)
      << p_->message->text().toStdString();
  EXPECT_TRUE(p_->isVisible());

  ASSERT_TRUE(verrou.lacher());
  // The same state again: nothing more to tell, the state still to store.
  pty_->write("I00002#");
  EXPECT_TRUE(attendre([&] { return p_->message->text().isEmpty(); }));
  EXPECT_EQ(alarmes().size(), 1u);
  auto t = platform::Table::open(banc_.installation().table("PCMAR.db"));
  t.first();
  EXPECT_EQ(t.as_float("Ala2"), 1);
}

TEST_F(Panneau, EtatsDesRelaisEtLeursHeures) {
  ouvrir();
  pty_->write("S00081#");
  ASSERT_TRUE(attendre([&] { return p_->relais_allume(1) && p_->relais_allume(8); }));
  EXPECT_FALSE(p_->relais_allume(2));
  EXPECT_FALSE(p_->dates[0]->text().isEmpty());
  EXPECT_TRUE(p_->dates[1]->text().isEmpty());
  auto t = platform::Table::open(banc_.installation().table("PCMAR.db"));
  t.first();
  EXPECT_FALSE(t.is_null("DateR1"));
  EXPECT_FALSE(t.is_null("DateR8"));
  EXPECT_TRUE(t.is_null("DateR2"));
}

TEST_F(Panneau, UnPortQuiDisparaitEstFermeEtSignale) {
  ouvrir();
  ASSERT_TRUE(recu("S0\r\n"));
  pty_->kill();
  EXPECT_TRUE(attendre([&] { return !p_->port_ouvert(); }));
  EXPECT_TRUE(p_->avertissement_visible());
  EXPECT_TRUE(attendre([&] { return !p_->avertissement_visible(); }));  // hidden after a second
}

TEST_F(Panneau, CommandeDeRelaisParLeProgrammeGsm) {
  StandIn gsm(contrats::kTitreGsm);
  ouvrir();
  QTest::mouseClick(p_->images[2], Qt::LeftButton);
  ASSERT_TRUE(attendre([&] { return !gsm.de(contrats::vers_gsm::kRelais).empty(); }));
  EXPECT_TRUE(p_->relais_allume(3));
  std::ifstream in(banc_.donnees() / "relais.txt", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "Aurore\r\nMT OUT3=ON\r\n");
  // Cover open: commands are suspended.
  QTest::mouseClick(p_->ouverture, Qt::LeftButton);
  ASSERT_TRUE(attendre([&] { return p_->couvercle->y() == kCouvercleOuvert; }));
  QTest::mouseClick(p_->images[2], Qt::LeftButton);
  EXPECT_TRUE(p_->relais_allume(3));
  QTest::mouseClick(p_->ouverture, Qt::LeftButton);
  ASSERT_TRUE(attendre([&] { return p_->couvercle->y() == kCouvercleFerme; }));
  QTest::mouseClick(p_->images[2], Qt::LeftButton);
  EXPECT_FALSE(p_->relais_allume(3));
}

TEST_F(Panneau, SansProgrammeGsmLesRelaisNeReagissentPas) {
  ouvrir();
  QTest::mouseClick(p_->images[0], Qt::LeftButton);
  EXPECT_FALSE(p_->relais_allume(1));
  EXPECT_FALSE(std::filesystem::exists(banc_.donnees() / "relais.txt"));
}

TEST_F(Panneau, ChangerDePortEtNommerUnRelais) {
  ouvrir();
  EXPECT_EQ(p_->pos(), QPoint(1024 - 60 - p_->width(), 165));
  ASSERT_TRUE(p_->port_ouvert());
  p_->ComboPort->setFocus();
  QTest::keyClick(p_->ComboPort, Qt::Key_Up);  // the user picks COM4, mapped to nothing
  EXPECT_EQ(p_->ComboPort->currentText(), QStringLiteral("COM4"));
  EXPECT_FALSE(p_->port_ouvert());
  EXPECT_TRUE(p_->avertissement_visible());
  // A click makes that name only editable; Enter stores it and locks it.
  QTest::mouseClick(p_->noms[3], Qt::LeftButton);
  EXPECT_FALSE(p_->noms[3]->isReadOnly());
  EXPECT_TRUE(p_->noms[2]->isReadOnly());
  p_->noms[3]->selectAll();
  QTest::keyClicks(p_->noms[3], QStringLiteral("Guindeau"));
  QTest::keyClick(p_->noms[3], Qt::Key_Return);
  EXPECT_TRUE(p_->noms[3]->isReadOnly());
  auto t = platform::Table::open(banc_.installation().table("PCMAR.db"));
  t.first();
  EXPECT_EQ(t.as_string("Com"), "COM4");
  EXPECT_EQ(t.as_string("Relais4"), "Guindeau");
}

TEST_F(Panneau, FermerGardeLesRelais1Et2) {
  StandIn gsm(contrats::kTitreGsm);
  ouvrir();
  QTest::mouseClick(p_->images[1], Qt::LeftButton);
  p_->close();
  auto t = platform::Table::open(banc_.installation().table("PCMAR.db"));
  t.first();
  EXPECT_FALSE(t.as_boolean("R1"));
  EXPECT_TRUE(t.as_boolean("R2"));
}

}  // namespace
}  // namespace corvel::repetiteurs::test
