// The real `centrale` on pseudo-terminal serial ports, driven by bus
// messages as the main program drives it: "nmea.txt" contents and order,
// bad input, the full-buffer signal, route sentences on the output port,
// re-emission, lost ports and the close rules.
#include <algorithm>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "etat_type.hpp"
#include "harness.hpp"
#include "pynmea.hpp"
#include "shared/contrats/messages.hpp"
#include "shared/contrats/vtrack.hpp"

namespace corvel::centrale::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new QtApplication<QCoreApplication>);

using Lines = std::vector<std::string>;

class Centrale : public ::testing::Test {
 protected:
  // Slot n on a new pty pair, mapped to "COMn" and marked active.
  PtyPair& slot(int n, const std::string& start = "$") {
    auto& pair = pairs_[n];
    pair = std::make_unique<PtyPair>(inst_.folder(), "com" + std::to_string(n));
    EXPECT_TRUE(pair->started());
    inst_.map_port("COM" + std::to_string(n), pair->device());
    Configuration c = inst_.configuration();
    c.set_port(n, ChampPort::Etat, "1");
    c.set_port(n, ChampPort::Start, start);
    return *pair;
  }
  void set_mult(ChampMult champ, const std::string& valeur) { inst_.configuration().set_mult(champ, valeur); }

  // Collects until "nmea.txt" holds `count` lines (the buffer is not
  // cleared by a collection).
  Lines collect_until(std::size_t count) {
    Lines last;
    wait_for([&] {
      if (auto got = inst_.collect()) last = *got;
      return last.size() >= count;
    });
    return last;
  }

  void write_vtrack(const contrats::EnregistrementVtrack& e) {
    const auto record = contrats::encoder_vtrack(e);
    write_vtrack_bytes(std::string(reinterpret_cast<const char*>(record.data()), record.size()));
  }
  void write_vtrack_bytes(const std::string& bytes) {
    std::ofstream(inst_.data() / "vtrack.dat", std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  // Reads the far end of a pty until `count` CR LF lines came.
  Lines read_lines(PtyPair& pair, std::size_t count, int ms = kWaitMs) {
    std::string received;
    wait_for(
        [&] {
          pair.read_into(received);
          return split_crlf(received).size() >= count && received.ends_with("\r\n");
        },
        ms);
    return split_crlf(received);
  }

  void TearDown() override {
    if (HasFailure()) std::cerr << "centrale stderr:\n" << inst_.errors() << "\n";
  }

  Installation inst_;
  std::map<int, std::unique_ptr<PtyPair>> pairs_;
};

TEST_F(Centrale, NmeaTxtHoldsDollarSentencesNewestFirstThenBangOldestFirstWithoutFirstPackets) {
  auto& gps = slot(1, "$");
  auto& ais = slot(2, "!");
  auto& wind = slot(3, "");  // from LF to CR
  ASSERT_TRUE(inst_.start());
  ASSERT_TRUE(inst_.send(contrats::vers_centrale::kActiverPorts));

  ASSERT_TRUE(gps.write("$GPGGA,first*00\r\n$GPGGA,1*00\r\n"));
  EXPECT_EQ(collect_until(1), (Lines{"$GPGGA,1*00"}));
  ASSERT_TRUE(ais.write("!AIVDM,first*00\r\n!AIVDM,a*00\r\n"));
  EXPECT_EQ(collect_until(2), (Lines{"$GPGGA,1*00", "!AIVDM,a*00"}));
  // "$IIMWV,x" has no LF before it; the packet from the next LF is the first.
  ASSERT_TRUE(wind.write("$IIMWV,x\r\n$IIMWV,first*00\r\n$IIDBT,3*00\r\n"));
  EXPECT_EQ(collect_until(3), (Lines{"$IIDBT,3*00", "$GPGGA,1*00", "!AIVDM,a*00"}));
  ASSERT_TRUE(gps.write("$GPRMC,2*00\r\n"));
  collect_until(4);
  ASSERT_TRUE(ais.write("!AIVDM,b*00\r\n"));
  collect_until(5);
  ASSERT_TRUE(wind.write("!AIVDO,c*00\r\n"));  // LF then "!": an encapsulated sentence
  EXPECT_EQ(collect_until(6), (Lines{"$GPRMC,2*00", "$IIDBT,3*00", "$GPGGA,1*00", "!AIVDM,a*00", "!AIVDM,b*00",
                                     "!AIVDO,c*00"}));

  // kRechargerRoute clears what was written; the next file starts afresh.
  ASSERT_TRUE(inst_.send(contrats::vers_centrale::kRechargerRoute));
  ASSERT_TRUE(gps.write("$GPGGA,4*00\r\n"));
  EXPECT_EQ(collect_until(1), (Lines{"$GPGGA,4*00"}));
}

TEST_F(Centrale, SentencesArrivingBetweenTheFileAndTheClearAreKeptForTheNextCycle) {
  auto& gps = slot(1);
  set_mult(ChampMult::Lignes, "3");  // the full-buffer signal tells when $C is in
  AlvoStandIn alvo;
  ASSERT_TRUE(inst_.start());
  ASSERT_TRUE(inst_.send(contrats::vers_centrale::kActiverPorts));
  ASSERT_TRUE(gps.write("$first*00\r\n$A*00\r\n$B*00\r\n"));
  EXPECT_EQ(collect_until(2), (Lines{"$B*00", "$A*00"}));  // the main program has this file
  ASSERT_TRUE(gps.write("$C*00\r\n"));
  ASSERT_TRUE(wait_for([&] { return alvo.count(contrats::vers_alvo::kTamponPlein) >= 1; }));
  ASSERT_TRUE(inst_.send(contrats::vers_centrale::kRechargerRoute));  // it is done with the file
  EXPECT_EQ(*inst_.collect(), (Lines{"$C*00"}));
}

TEST_F(Centrale, BadInputLeavesOnlyWholeSentencesInNmeaTxt) {
  auto& gps = slot(1);
  ASSERT_TRUE(inst_.start());
  ASSERT_TRUE(inst_.send(contrats::vers_centrale::kActiverPorts));
  std::string noise = "$first*00\r\n";
  for (int i = 0; i < 3000; ++i) noise += static_cast<char>(0x80 + (i * 37) % 128);  // binary noise
  noise += std::string(5, '\0');
  noise += std::string(5000, 'A');                         // thousands of characters, no CR LF
  noise += "$GPGGA,cut" + std::string(3000, '7');          // a sentence that never ends
  noise += "$GPGGA,ok1*00\r\n";
  noise += "$GPXXX,cr\r$GPGGA,ok2*00\r\n";                 // CR without LF
  noise += std::string("$GP\0BAD*00\r\n", 12);             // NUL inside
  noise += "$GPLONG," + std::string(1500, '9') + "*00\r\n";  // longer than any sentence
  noise += "\r\n\r\n";
  ASSERT_TRUE(gps.write(noise));
  ASSERT_TRUE(gps.write("$GPGGA,sp"));  // split across writes
  ASSERT_TRUE(gps.write("lit*00\r\n"));
  EXPECT_EQ(collect_until(3), (Lines{"$GPGGA,split*00", "$GPGGA,ok2*00", "$GPGGA,ok1*00"}));
  EXPECT_TRUE(inst_.running());
}

// The main program is told once per filling: a signal on every packet while
// the buffer stays full would flood it (and once it stalls, hold up the
// multiplexer on every packet).
TEST_F(Centrale, FullBufferIsSignalledOncePerFillingNotOnEveryPacketWhileFull) {
  auto& gps = slot(1);
  set_mult(ChampMult::Lignes, "20");
  AlvoStandIn alvo;
  ASSERT_TRUE(inst_.start());
  ASSERT_TRUE(inst_.send(contrats::vers_centrale::kActiverPorts));
  auto lignes = [](int from, int to) {
    std::string data;
    for (int i = from; i <= to; ++i) data += "$GPGGA," + std::to_string(i) + "*00\r\n";
    return data;
  };
  ASSERT_TRUE(gps.write("$first*00\r\n" + lignes(1, 20)));
  ASSERT_TRUE(wait_for([&] { return alvo.count(contrats::vers_alvo::kTamponPlein) >= 1; }));
  // The signal is delivered and nothing is pending: every later packet that
  // signalled again would show in the count.
  for (int i = 21; i <= 50; ++i) ASSERT_TRUE(gps.write(lignes(i, i)));
  EXPECT_EQ(collect_until(50).size(), 50u);

  // Collected and cleared: the next filling is signalled once more. The
  // posts are made in order, so once that one is in, any extra signal of
  // the first filling is in too.
  ASSERT_TRUE(inst_.send(contrats::vers_centrale::kRechargerRoute));
  ASSERT_TRUE(gps.write(lignes(51, 80)));
  EXPECT_EQ(collect_until(30).size(), 30u);
  ASSERT_TRUE(wait_for([&] { return alvo.count(contrats::vers_alvo::kTamponPlein) >= 2; }));
  EXPECT_EQ(alvo.count(contrats::vers_alvo::kTamponPlein), 2);
}

TEST_F(Centrale, RouteSentencesReachTheOutputPortOnlyWhileAlvoRuns) {
  auto& out = slot(1);
  set_mult(ChampMult::Port, "COM1");
  set_mult(ChampMult::Tracking, "Vrai");
  set_mult(ChampMult::CRMB, "Vrai");
  set_mult(ChampMult::Autopilot, "Vrai");
  write_vtrack(etat_type());
  auto alvo = std::make_unique<AlvoStandIn>();
  ASSERT_TRUE(inst_.start());
  ASSERT_TRUE(inst_.send(contrats::vers_centrale::kActiverPorts));
  ASSERT_TRUE(inst_.send(contrats::vers_centrale::kRechargerRoute));
  const Lines got = read_lines(out, 5);
  ASSERT_GE(got.size(), 5u);
  EXPECT_EQ(Lines(got.begin(), got.begin() + 5), phrases_type());
  const auto parsed = pynmea_parse(Lines(got.begin(), got.begin() + 5));
  ASSERT_EQ(parsed.size(), 5u);
  for (const auto& p : parsed) EXPECT_EQ(p.find("ERROR"), std::string::npos) << p;
  EXPECT_EQ(parsed[3], "RMB|A|0.05|R|000|WP1|4730.00|S|00215.00|W|012.3|045.6|006.2|V");

  // Without the main program the sentences stop, ports still open.
  alvo.reset();
  std::string rest;
  out.read_into(rest);  // a tick may have been under way
  rest.clear();
  EXPECT_FALSE(wait_for([&] {
    out.read_into(rest);
    return !rest.empty();
  }, 4500)) << rest;
}

// An autopilot steering the APB heading on a leg of 046 deg received 316 deg,
// the bearing to the foot point, and would have turned across the leg. The
// other sentences of the tick must not move: they are compared with what the
// multiplexer sent for the same state before the heading was corrected.
TEST_F(Centrale, ApbOnTheLegSteersTheLegBearingAndLeavesTheOtherSentencesAsTheyWere) {
  auto& out = slot(1);
  set_mult(ChampMult::Port, "COM1");
  set_mult(ChampMult::Tracking, "Vrai");
  set_mult(ChampMult::CRMB, "Vrai");
  set_mult(ChampMult::Autopilot, "Vrai");
  AlvoStandIn alvo;
  ASSERT_TRUE(inst_.start());
  ASSERT_TRUE(inst_.send(contrats::vers_centrale::kActiverPorts));

  struct Case {
    double variation;
    double cap_attendu;  // the leg's bearing, magnetic when the variation is known
    const char* unite;
    Lines avant;  // WPL, BWC, XTE, RMB as sent before
  };
  const Case cases[] = {
      {0.0, kCapBord, "T",
       {"$GPWPL,4721.95,N,00255.40,W,PENMEN*4E", "$GPBWC,094127,4721.95,N,00255.40,W,046.0,T,,,004.0,N,PENMEN*6A",
        "$GPXTE,A,A,0.00,L,N*6E", "$GPRMB,A,0.00,L,000,PENMEN,4721.95,N,00255.40,W,004.0,046.0,005.8,V*08"}},
      {-3.0, kCapBord + 3.0, "M",
       {"$GPWPL,4721.95,N,00255.40,W,PENMEN*4E",
        "$GPBWC,094127,4721.95,N,00255.40,W,046.0,T,049.0,M,004.0,N,PENMEN*04", "$GPXTE,A,A,0.00,L,N*6E",
        "$GPRMB,A,0.00,L,000,PENMEN,4721.95,N,00255.40,W,004.0,046.0,005.8,V*08"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variation);
    write_vtrack(etat_sur_le_bord(c.variation));
    ASSERT_TRUE(inst_.send(contrats::vers_centrale::kRechargerRoute));
    // The first whole tick built from this state: it starts with its BWC's WPL.
    std::string received;
    Lines tick;
    wait_for([&] {
      out.read_into(received);
      const Lines lines = split_crlf(received);
      const auto bwc = std::find(lines.begin(), lines.end(), c.avant[1]);
      if (bwc == lines.begin() || bwc == lines.end() || lines.end() - bwc < 4) return false;
      tick.assign(bwc - 1, bwc + 4);
      return true;
    });
    ASSERT_EQ(tick.size(), 5u) << received;
    EXPECT_EQ(Lines(tick.begin(), tick.begin() + 4), c.avant);
    ASSERT_EQ(tick[4].substr(0, 6), "$GPAPB") << tick[4];
    const auto apb = pynmea_attributes(tick[4], {"heading_to_dest", "heading_to_dest_type", "bearing_pres_dest"});
    ASSERT_EQ(apb.size(), 3u) << tick[4];
    ASSERT_EQ(apb[0].find("ERROR"), std::string::npos) << apb[0];
    EXPECT_NEAR(std::stod(apb[0]), c.cap_attendu, 0.5) << tick[4];
    EXPECT_EQ(apb[1], c.unite) << tick[4];
    EXPECT_NEAR(std::stod(apb[2]), kCapBord, 0.5) << tick[4];
  }
}

TEST_F(Centrale, UnreadableVtrackKeepsTheLastRouteStateAndALongerFileIsItsFirstRecord) {
  auto& out = slot(1);
  set_mult(ChampMult::Tracking, "Vrai");
  write_vtrack(etat_type());
  AlvoStandIn alvo;
  ASSERT_TRUE(inst_.start());
  ASSERT_TRUE(inst_.send(contrats::vers_centrale::kActiverPorts));
  ASSERT_TRUE(inst_.send(contrats::vers_centrale::kRechargerRoute));
  ASSERT_GE(read_lines(out, 3).size(), 3u);

  const auto record = contrats::encoder_vtrack(etat_type());
  const std::string bytes(reinterpret_cast<const char*>(record.data()), record.size());
  std::string long_name = bytes;
  long_name[0] = 21;
  struct Bad {
    std::string name;
    std::string bytes;
    std::string error;
  };
  const Bad bad[] = {
      {"too short", std::string(100, 'x'), "100 octets au lieu de 208"},
      {"one byte short", bytes.substr(0, 207), "207 octets au lieu de 208"},
      {"name length 21", long_name, "nom de WP trop long"},
  };
  for (const auto& c : bad) {
    write_vtrack_bytes(c.bytes);
    ASSERT_TRUE(inst_.send(contrats::vers_centrale::kRechargerRoute)) << c.name;
    const Lines next = read_lines(out, 3);
    ASSERT_GE(next.size(), 3u) << c.name;
    EXPECT_EQ(next[0], phrases_type()[0]) << c.name;
    EXPECT_NE(inst_.errors().find(c.error), std::string::npos) << c.name << "\n" << inst_.errors();
  }

  // Two records: the first one is the route state.
  auto wp2 = etat_type();
  wp2.nom_wp = "WP2";
  const auto second = contrats::encoder_vtrack(etat_type());
  const auto first = contrats::encoder_vtrack(wp2);
  write_vtrack_bytes(std::string(reinterpret_cast<const char*>(first.data()), first.size()) +
                     std::string(reinterpret_cast<const char*>(second.data()), second.size()));
  ASSERT_TRUE(inst_.send(contrats::vers_centrale::kRechargerRoute));
  std::string received;
  EXPECT_TRUE(wait_for([&] {
    out.read_into(received);
    return received.find(",WP2*") != std::string::npos;
  })) << received;
}

TEST_F(Centrale, ReemissionCopiesEachAcceptedPacketUnchangedToTheOutputPort) {
  auto& in = slot(1);
  auto& out = slot(2);
  set_mult(ChampMult::Port, "COM2");
  set_mult(ChampMult::Reemission, "Vrai");
  ASSERT_TRUE(inst_.start());
  ASSERT_TRUE(inst_.send(contrats::vers_centrale::kActiverPorts));
  ASSERT_TRUE(in.write("$first*00\r\nnoise\r\n$GPGGA,1*4F\r\n$GPRMC,2*00\r\n"));
  EXPECT_EQ(read_lines(out, 2), (Lines{"$GPGGA,1*4F", "$GPRMC,2*00"}));
}

TEST_F(Centrale, LostPortIsReportedTheOthersGoOnAndItReopensWhenBack) {
  auto& a = slot(1);
  auto& b = slot(2);
  ASSERT_TRUE(inst_.start());
  ASSERT_TRUE(inst_.send(contrats::vers_centrale::kActiverPorts));
  ASSERT_TRUE(a.write("$first*00\r\n$A1*00\r\n"));
  ASSERT_TRUE(b.write("$first*00\r\n$B1*00\r\n"));
  collect_until(2);
  b.kill();
  ASSERT_TRUE(wait_for([&] { return inst_.errors().find("COM2 : liaison perdue") != std::string::npos; }))
      << inst_.errors();
  ASSERT_TRUE(a.write("$A2*00\r\n"));
  const Lines before = collect_until(3);
  ASSERT_EQ(before.size(), 3u);
  EXPECT_EQ(before[0], "$A2*00");
  EXPECT_NE(std::find(before.begin(), before.end(), "$B1*00"), before.end());
  // The device comes back: a new activation reopens only the lost slot and
  // keeps what the buffer holds.
  ASSERT_TRUE(b.start());
  ASSERT_TRUE(inst_.send(contrats::vers_centrale::kActiverPorts));
  ASSERT_TRUE(b.write("$first*00\r\n$B2*00\r\n"));
  ASSERT_TRUE(a.write("$A3*00\r\n"));
  const Lines lines = collect_until(5);
  EXPECT_EQ(lines.size(), 5u);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "$B2*00"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "$A3*00"), lines.end());
  EXPECT_TRUE(inst_.running());
}

// A receiver plugged in after the activation, pulled out and plugged in
// again, feeds the buffer each time without any action of the user.
TEST_F(Centrale, DeviceAbsentAtActivationIsOpenedWhenItAppearsAndAgainAfterItWasPulledOut) {
  PtyPair gps(inst_.folder(), "gps", false);
  inst_.map_port("COM1", gps.device());
  {
    Configuration c = inst_.configuration();
    c.set_port(1, ChampPort::Etat, "1");
  }
  ASSERT_TRUE(inst_.start());
  ASSERT_TRUE(inst_.send(contrats::vers_centrale::kActiverPorts));
  EXPECT_TRUE(wait_for([&] { return inst_.errors().find("COM1 : Périphérique absent") != std::string::npos; }))
      << inst_.errors();
  EXPECT_EQ(inst_.configuration().port(1).etat, "1");  // the user's mark is kept

  // Once the port is open again, sentences are written until one reaches
  // "nmea.txt" (the first after an opening is dropped).
  auto reouvertures = [&] {
    const std::string e = inst_.errors();
    int n = 0;
    for (auto at = e.find("COM1 : liaison rétablie"); at != std::string::npos;
         at = e.find("COM1 : liaison rétablie", at + 1))
      ++n;
    return n;
  };
  auto arrive = [&](const std::string& tag, int ouvertures) {
    if (!wait_for([&] { return reouvertures() >= ouvertures; })) return false;
    int k = 0;
    return wait_for([&] {
      const std::string line = "$GPGGA," + tag + std::to_string(++k) + "*00";
      if (!gps.write(line + "\r\n")) return false;
      const auto got = inst_.collect();
      return got && std::any_of(got->begin(), got->end(), [&](const std::string& l) {
               return l.starts_with("$GPGGA," + tag);
             });
    });
  };
  ASSERT_TRUE(gps.start());
  EXPECT_TRUE(arrive("branche", 1)) << inst_.errors();

  gps.kill();
  ASSERT_TRUE(wait_for([&] { return inst_.errors().find("COM1 : liaison perdue") != std::string::npos; }))
      << inst_.errors();
  ASSERT_TRUE(gps.start());
  EXPECT_TRUE(arrive("rebranche", 2)) << inst_.errors();
  EXPECT_TRUE(inst_.running());
}

TEST_F(Centrale, ReemissionToAnOutputPortThatIsNotActivatedIsReported) {
  auto& in = slot(1);
  set_mult(ChampMult::Port, "COM2");  // not marked
  set_mult(ChampMult::Reemission, "Vrai");
  ASSERT_TRUE(inst_.start());
  ASSERT_TRUE(inst_.send(contrats::vers_centrale::kActiverPorts));
  ASSERT_TRUE(in.write("$first*00\r\n$GPGGA,1*4F\r\n"));
  collect_until(1);
  EXPECT_TRUE(wait_for([&] {
    return inst_.errors().find("Port de sortie COM2 non activé : phrases non envoyées") != std::string::npos;
  })) << inst_.errors();
}

TEST_F(Centrale, ReleaseClosesThePortsAndClearsTheBuffer) {
  auto& a = slot(1);
  ASSERT_TRUE(inst_.start());
  ASSERT_TRUE(inst_.send(contrats::vers_centrale::kActiverPorts));
  ASSERT_TRUE(a.write("$first*00\r\n$A1*00\r\n"));
  collect_until(1);
  ASSERT_TRUE(inst_.send(contrats::vers_centrale::kLibererPorts));
  EXPECT_EQ(*inst_.collect(), Lines{});
  // Activated again: its first packet is dropped again.
  ASSERT_TRUE(inst_.send(contrats::vers_centrale::kActiverPorts));
  ASSERT_TRUE(a.write("$A2*00\r\n$A3*00\r\n"));
  EXPECT_EQ(collect_until(1), (Lines{"$A3*00"}));
}

TEST_F(Centrale, PortWithoutDeviceFallsBackToInactiveInItsRow) {
  slot(1);
  inst_.configuration().set_port(2, ChampPort::Etat, "1");  // COM2 has no mapping
  ASSERT_TRUE(inst_.start());
  ASSERT_TRUE(inst_.send(contrats::vers_centrale::kActiverPorts));
  EXPECT_TRUE(wait_for([&] { return inst_.configuration().port(2).etat == "0"; }));
  EXPECT_EQ(inst_.configuration().port(1).etat, "1");
}

TEST_F(Centrale, CloseIsRefusedWhileAlvoRunsAnd1129EndsItOnceAlvoIsGone) {
  auto alvo = std::make_unique<AlvoStandIn>();
  ASSERT_TRUE(inst_.start());
  EXPECT_EQ(platform::send_message(contrats::kTitreCentrale, platform::WM_CLOSE), 0);
  EXPECT_TRUE(inst_.running());
  EXPECT_TRUE(platform::find_window(contrats::kTitreCentrale));
  alvo.reset();
  ASSERT_TRUE(inst_.post(contrats::vers_centrale::kTerminer));
  ASSERT_TRUE(inst_.wait_exit());
  EXPECT_EQ(inst_.exit_status(), QProcess::NormalExit);
  EXPECT_EQ(inst_.exit_code(), 0);
}

// alvo_exe sends 1129 as it ends, and may still be on the bus when the close
// comes: refused then, the close must be tried again until it has gone, or
// centrale stays behind holding the serial ports.
TEST_F(Centrale, After1129TheCloseIsRetriedUntilAlvoHasLeftTheBus) {
  auto alvo = std::make_unique<support::Ecoute>(std::string(contrats::kTitreAlvo), inst_.environment());
  ASSERT_TRUE(alvo->demarree());
  ASSERT_TRUE(inst_.start());
  ASSERT_TRUE(inst_.post(contrats::vers_centrale::kTerminer));
  ASSERT_TRUE(wait_for([&] { return inst_.errors().find("alvo_exe encore présent") != std::string::npos; }))
      << inst_.errors();
  // Several retries are refused while it stays.
  EXPECT_FALSE(inst_.wait_exit(1600));
  EXPECT_TRUE(platform::find_window(contrats::kTitreCentrale));

  alvo.reset();  // the second process ends and its title leaves the bus
  ASSERT_FALSE(platform::find_window(contrats::kTitreAlvo));
  ASSERT_TRUE(inst_.wait_exit());
  EXPECT_EQ(inst_.exit_status(), QProcess::NormalExit);
  EXPECT_EQ(inst_.exit_code(), 0);
}

TEST_F(Centrale, CloseWithoutAlvoEndsTheProgram) {
  ASSERT_TRUE(inst_.start());
  EXPECT_EQ(platform::send_message(contrats::kTitreCentrale, platform::WM_CLOSE), 1);
  ASSERT_TRUE(inst_.wait_exit());
  EXPECT_EQ(inst_.exit_code(), 0);
}

TEST_F(Centrale, CorruptPortconfigIsReportedAndNeitherCrashesNorIsOverwritten) {
  const std::string junk = "pas une table\x01\x02\x03";
  std::ofstream(inst_.data() / "bd/portconfig.db", std::ios::binary) << junk;
  ASSERT_TRUE(inst_.start());
  ASSERT_TRUE(inst_.send(contrats::vers_centrale::kActiverPorts));
  EXPECT_EQ(*inst_.collect(), Lines{});
  EXPECT_TRUE(inst_.running());
  EXPECT_NE(inst_.errors().find("Configuration illisible"), std::string::npos) << inst_.errors();
  EXPECT_EQ(read_file(inst_.data() / "bd/portconfig.db"), junk);
}

TEST_F(Centrale, MissingTablesAreCreatedAtStart) {
  ASSERT_TRUE(inst_.start());
  EXPECT_TRUE(fs::exists(inst_.data() / "bd/portconfig.db"));
  EXPECT_TRUE(fs::exists(inst_.data() / "bd/multconfig.db"));
  EXPECT_EQ(inst_.configuration().port(9).port, "COM9");
}

}  // namespace
}  // namespace corvel::centrale::test
