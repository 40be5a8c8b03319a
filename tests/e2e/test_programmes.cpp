// The position cycle through the real programs: alvo_exe started offscreen
// in a demo-like installation starts centrale; a GNSS recording and an AIS
// recording are replayed into two COM slots at an accelerated pace; cycles
// are driven by centrale's full-buffer message 1131. The history, positions
// and AIS tables, the ship's place on the chart shown, the close sequence,
// and what a killed centrale or a killed alvo_exe leave behind.
#include <QRegularExpression>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <set>

#include "alvo/charts/carte.hpp"
#include "alvo/charts/catalogue.hpp"
#include "centrale/configuration.hpp"
#include "attente.hpp"
#include "branchement.hpp"
#include "platform/bus_client.hpp"
#include "platform/bus_message.hpp"
#include "platform/ini_file.hpp"
#include "platform/table.hpp"

namespace corvel::e2e {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new QtApplication<QCoreApplication>);

const fs::path kVoyages = fs::path(CORVEL_SHARED_DATA) / "nmea" / "voyages";
constexpr std::size_t kDebutGnss = 2400;  // under way off Groix
constexpr int kAttenteMs = 90000;         // bound of a condition wait, never a pause
constexpr double kTolerance = 2e-5;       // degrees: the decoder keeps 10 characters of a field

struct Ligne {
  shared::t_position position;
};

std::vector<shared::t_position> positions_historique(const fs::path& table) {
  std::vector<shared::t_position> v;
  try {
    auto t = platform::Table::open(table);
    for (t.first(); !t.eof(); t.next()) v.push_back({t.as_float("latitude"), t.as_float("longitude")});
  } catch (const platform::TableError&) {
    // Not there yet, or being written: read again at the next turn.
  }
  return v;
}

// The history rows that are fixes of the recording, each matched at or after
// the previous one: empty when a row does not follow the recording.
struct Suivi {
  std::vector<std::size_t> fixes;  // index in the recording's fixes, one a row
  std::size_t avant = 0;           // rows before the first fix (the start position)
  bool suit = true;
};

Suivi suivre(const std::vector<shared::t_position>& rows, const std::vector<Fix>& f) {
  Suivi s;
  std::size_t depuis = 0;
  for (const auto& p : rows) {
    const auto i = chercher_fix(f, p, depuis, kTolerance);
    if (!i) {
      if (s.fixes.empty()) {
        ++s.avant;
        continue;
      }
      s.suit = false;
      break;
    }
    s.fixes.push_back(*i);
    depuis = *i;
  }
  return s;
}

// The vessel keys ("user_id") of alvoctl ais output.
std::set<std::string> mmsi_json(const std::string& json) {
  std::set<std::string> m;
  static const QRegularExpression re(QStringLiteral("\"user_id\"\\s*:\\s*\"([^\"]+)\""));
  auto it = re.globalMatch(QString::fromStdString(json));
  while (it.hasNext()) m.insert(it.next().captured(1).toStdString());
  return m;
}

class Programmes : public ::testing::Test {
 protected:
  void SetUp() override {
    inst_ = std::make_unique<Installation>();
    gnss_ = &brancher(*inst_, 1, "$");
    ais_ = &brancher(*inst_, 2, "!");
    sortie_ = &brancher(*inst_, 3, "$");
    centrale::Configuration c(inst_->donnees());
    c.set_mult(centrale::ChampMult::Port, "COM3");
    c.set_mult(centrale::ChampMult::Lignes, "20");
    c.set_mult(centrale::ChampMult::Tracking, "Vrai");
    c.set_mult(centrale::ChampMult::CRMB, "Vrai");
    c.set_mult(centrale::ChampMult::Autopilot, "Vrai");
    inst_->gps1(true);
    gx_.aller_a(kDebutGnss);
  }
  void TearDown() override {
    if (HasFailure()) std::cerr << "alvo_exe :\n" << (alvo_ ? alvo_->erreurs() : std::string()) << "\n";
    arreter_alvo();
    // A centrale left running by a killed alvo_exe ends on 1129 once alvo_exe is gone.
    if (platform::find_window("centrale")) {
      platform::post_message("centrale", 1128);
      platform::post_message("centrale", 1129);
      support::attendre([] { return !platform::find_window("centrale"); }, 10000);
    }
    if (auto pid = pid_centrale(inst_->donnees())) ::kill(*pid, SIGKILL);
    inst_.reset();
  }

  void demarrer_alvo() {
    alvo_ = inst_->programme("alvo_exe");
    ASSERT_TRUE(alvo_->demarrer({QStringLiteral("71402563")}));
    ASSERT_TRUE(attendre([] { return platform::find_window("alvo_exe") && platform::find_window("centrale"); }));
  }
  void arreter_alvo() {
    if (alvo_) alvo_->tuer();
  }
  bool alvo_tourne() const { return alvo_ && alvo_->tourne(); }

  // One step of the replay: the GNSS line by line at about four times its
  // recorded pace, an AIS sentence every 250 ms. A cycle reads the first
  // 3997 characters of the buffer, position sentences first: faster, the
  // AIS sentences behind them would not be decoded.
  void alimenter() {
    const auto maintenant = std::chrono::steady_clock::now();
    if (maintenant - dernier_envoi_ < std::chrono::milliseconds(100)) return;
    dernier_envoi_ = maintenant;
    if (!alimentation_) return;
    gnss_->write(gx_.suivantes(1));
    if (++pas_ % 2 == 0) {
      const std::string a = reveuse_.suivantes(1);
      ais_->write(a);
      ais_envoyes_ += a;
    }
  }
  bool attendre(const std::function<bool()>& condition, int ms = kAttenteMs) {
    return support::attendre(condition, [this] { alimenter(); }, ms);
  }
  fs::path historique() const { return inst_->table("historique.db"); }
  // Waits until `n` rows of the history are fixes of the recording, in order.
  Suivi attendre_fixes(std::size_t n) {
    Suivi s;
    attendre([&] {
      s = suivre(positions_historique(historique()), fixes_);
      return !s.suit || s.fixes.size() >= n;
    });
    return s;
  }

  // Every table of the installation opens and reads whole.
  void tables_lisibles() {
    for (const auto& e : fs::directory_iterator(inst_->donnees() / "bd")) {
      if (e.path().extension() != ".db") continue;
      EXPECT_NO_THROW(executer(QStringLiteral(CORVEL_BIN_DIR "/alvoctl"),
                               {"table", QString::fromStdString(e.path().string())}, inst_->environnement()))
          << e.path();
    }
  }

  std::unique_ptr<Installation> inst_;
  PtyPair* gnss_ = nullptr;
  PtyPair* ais_ = nullptr;
  PtyPair* sortie_ = nullptr;
  Enregistrement gx_{kVoyages / "gx.to.gavres.nmea"};
  Enregistrement reveuse_{kVoyages / "la.reveuse.01.nmea", "!AIVDM"};
  const std::vector<Fix> fixes_ = fixes(gx_);
  std::string ais_envoyes_;
  bool alimentation_ = true;
  int pas_ = 0;
  std::chrono::steady_clock::time_point dernier_envoi_{};
  std::unique_ptr<support::Programme> alvo_;
};

TEST_F(Programmes, HistoryPositionsAisAndChartFollowTheRecordingAndClosingEndsCentrale) {
  demarrer_alvo();
  const Suivi s = attendre_fixes(4);
  ASSERT_TRUE(s.suit) << "a history row is not a fix of the recording, or out of order";
  ASSERT_GE(s.fixes.size(), 4u);
  // The ship moves along the recording from cycle to cycle.
  EXPECT_GT(s.fixes.back(), s.fixes.front());
  EXPECT_GE(fixes_[s.fixes.front()].ligne, kDebutGnss);

  // The last position of the ship and its history row agree once the feed stops.
  alimentation_ = false;
  shared::t_position derniere{};
  ASSERT_TRUE(attendre([&] {
    try {
      auto pos = platform::Table::open(inst_->table("positions.db"));
      pos.first();
      if (pos.eof()) return false;
      const shared::t_position p{pos.as_float("Latitude"), pos.as_float("Longitude")};
      const auto h = positions_historique(historique());
      derniere = h.empty() ? shared::t_position{} : h.back();
      return !h.empty() && p.latitude == derniere.latitude && p.longitude == derniere.longitude;
    } catch (const platform::TableError&) {
      return false;
    }
  }));
  EXPECT_TRUE(chercher_fix(fixes_, derniere, 0, kTolerance).has_value());

  // The chart alvo_exe shows, as it announces it, holds the ship: its pixel,
  // computed by the chart code from the installation's catalogue, lies on
  // the picture and moved between the first and the last fix.
  const std::string nom_carte =
      platform::IniFile(inst_->donnees() / "sponsor.ini").read_string("Journal", "Carte", "");
  ASSERT_FALSE(nom_carte.empty());
  const auto fiche =
      alvo::charts::chercher_fiche(alvo::charts::lire_catalogue(inst_->table("cartes.db")), nom_carte);
  ASSERT_TRUE(fiche) << nom_carte;
  alvo::charts::t_carte carte;
  ASSERT_TRUE(carte.charger(*fiche));
  carte.vue_largeur = carte.largeur;
  carte.vue_hauteur = carte.hauteur;
  const auto premier = carte.geo_vers_pixel(fixes_[s.fixes.front()].position, false);
  const auto dernier = carte.geo_vers_pixel(derniere, false);
  for (const alvo::charts::PixelVue& px : {premier, dernier}) {
    EXPECT_GE(px.x, 0);
    EXPECT_LT(px.x, carte.largeur);
    EXPECT_GE(px.y, 0);
    EXPECT_LT(px.y, carte.hauteur);
  }
  EXPECT_NE(std::make_pair(premier.x, premier.y), std::make_pair(dernier.x, dernier.y));

  // Every vessel of ais.db comes from the sentences sent, as alvoctl decodes them.
  const std::string table_ais =
      executer(QStringLiteral(CORVEL_BIN_DIR "/alvoctl"), {"table", QString::fromStdString(inst_->table("ais.db").string())},
               inst_->environnement());
  QProcess decodeur;
  decodeur.setProcessEnvironment(inst_->environnement());
  decodeur.start(QStringLiteral(CORVEL_BIN_DIR "/alvoctl"), {"ais"});
  ASSERT_TRUE(decodeur.waitForStarted(20000));
  decodeur.write(QByteArray::fromStdString(ais_envoyes_));
  decodeur.closeWriteChannel();
  ASSERT_TRUE(decodeur.waitForFinished(60000));
  const auto attendus = mmsi_json(decodeur.readAllStandardOutput().toStdString());
  std::set<std::string> stockes;
  {
    auto t = platform::Table::open(inst_->table("ais.db"));
    for (t.first(); !t.eof(); t.next()) stockes.insert(t.as_string("user_id"));
  }
  EXPECT_GE(stockes.size(), 3u) << table_ais;
  for (const auto& m : stockes) EXPECT_TRUE(attendus.count(m)) << m << " absent des phrases envoyées";

  // Without an active waypoint centrale sends no route sentence.
  std::string sortie;
  sortie_->read_into(sortie);
  EXPECT_EQ(sortie.find("RMB"), std::string::npos) << sortie;

  // Close: alvo_exe ends, then centrale.
  ASSERT_TRUE(platform::post_message("alvo_exe", platform::WM_CLOSE));
  ASSERT_TRUE(alvo_->attendre_fin(30000));
  EXPECT_EQ(alvo_->statut_sortie(), QProcess::NormalExit);
  EXPECT_EQ(alvo_->code_sortie(), 0);
  EXPECT_TRUE(attendre([] { return !platform::find_window("centrale"); }, 20000));
  EXPECT_TRUE(attendre([&] { return !pid_centrale(inst_->donnees()); }, 20000));
}

TEST_F(Programmes, KilledCentraleLeavesAlvoCyclingOnTheLastPositionAndTheTablesSound) {
  demarrer_alvo();
  ASSERT_GE(attendre_fixes(2).fixes.size(), 2u);
  const auto pid = pid_centrale(inst_->donnees());
  ASSERT_TRUE(pid);
  ASSERT_EQ(::kill(*pid, SIGKILL), 0);
  ASSERT_TRUE(attendre([] { return !platform::find_window("centrale"); }, 20000));

  // Cycles go on (the GPS timer and 1131 from the test); nothing is decoded
  // any more, so the rows repeat the last position.
  const auto avant = positions_historique(historique()).size();
  ASSERT_TRUE(attendre([&] {
    platform::post_message("alvo_exe", 1131);
    return positions_historique(historique()).size() >= avant + 3;
  }));
  EXPECT_TRUE(alvo_tourne());
  const auto h = positions_historique(historique());
  ASSERT_GE(h.size(), 3u);
  for (std::size_t i = h.size() - 2; i < h.size(); ++i) {
    EXPECT_EQ(h[i].latitude, h[i - 1].latitude);
    EXPECT_EQ(h[i].longitude, h[i - 1].longitude);
  }
  // Every table opens and reads.
  tables_lisibles();
  // The close still works without centrale.
  ASSERT_TRUE(platform::post_message("alvo_exe", platform::WM_CLOSE));
  ASSERT_TRUE(alvo_->attendre_fin(30000));
  EXPECT_EQ(alvo_->code_sortie(), 0);
}

TEST_F(Programmes, AlvoKilledDuringACycleLeavesEveryTableReadableAndStartsAgain) {
  demarrer_alvo();
  ASSERT_GE(attendre_fixes(2).fixes.size(), 2u);
  // Killed between the request to centrale and the read of "nmea.txt".
  ASSERT_TRUE(attendre([&] {
    platform::post_message("alvo_exe", 1131);
    return fs::exists(inst_->donnees() / "nmea.txt");
  }));
  alvo_->signaler(SIGKILL);
  ASSERT_TRUE(alvo_->attendre_fin(20000));
  EXPECT_EQ(alvo_->statut_sortie(), QProcess::CrashExit);

  tables_lisibles();
  const auto lignes = positions_historique(historique()).size();
  ASSERT_GT(lignes, 0u);

  // A new start closes the centrale left behind, starts its own and goes on
  // along the recording.
  const auto ancienne = pid_centrale(inst_->donnees());
  demarrer_alvo();
  ASSERT_TRUE(attendre([&] {
    const auto s = suivre(positions_historique(historique()), fixes_);
    return positions_historique(historique()).size() >= lignes + 2 && s.suit &&
           s.fixes.size() + s.avant >= lignes + 2;
  }));
  if (ancienne) {
    EXPECT_TRUE(attendre([&] { return pid_centrale(inst_->donnees()) != ancienne; }, 20000));
  }
  ASSERT_TRUE(platform::post_message("alvo_exe", platform::WM_CLOSE));
  ASSERT_TRUE(alvo_->attendre_fin(30000));
  EXPECT_EQ(alvo_->code_sortie(), 0);
}

}  // namespace
}  // namespace corvel::e2e
