// Serial links over real pseudo-terminal pairs made by socat: packets arrive
// whole and in order, writes reach the far end, a vanished device is reported
// once without flooding, and the link can be opened again afterwards.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "pty_pair.hpp"
#include "qt_application.hpp"
#include "temp_dir.hpp"
#include "platform/packet_framer.hpp"
#include "platform/qt/serial_link.hpp"
#include "platform/serial_settings.hpp"

namespace corvel::platform {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new QtApplication<QCoreApplication>);

constexpr int kWaitMs = 20000;  // upper bound on each condition wait, never a pause

// A cable between two links of the test: a socat pseudo-terminal pair whose
// both ends the links open; killing socat makes both vanish.
class PtyPair {
 public:
  bool started() const { return pair_.started(); }
  QString a() const { return QString::fromStdString(pair_.far()); }
  QString b() const { return QString::fromStdString(pair_.device()); }
  void kill() { pair_.kill(); }

 private:
  TempDir dir_;
  support::PtyPair pair_{dir_.path(), "cable", true, support::PtyPair::FarEnd::Free};
};

// Records every packet a link delivers, with its tag.
struct Collector {
  explicit Collector(SerialLink& link) {
    QObject::connect(&link, &SerialLink::packetReceived, &link,
                     [this](int tag, const QByteArray& packet) {
                       tags.push_back(tag);
                       packets.push_back(packet.toStdString());
                     });
  }
  bool waitFor(std::size_t count) {
    return QTest::qWaitFor([&] { return packets.size() >= count; }, kWaitMs);
  }
  std::vector<int> tags;
  std::vector<std::string> packets;
};

// The far end read without Qt, without blocking.
class FarEnd {
 public:
  explicit FarEnd(const QString& path)
      : fd_(::open(path.toLocal8Bit().constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY)) {}
  ~FarEnd() {
    if (fd_ >= 0) ::close(fd_);
  }
  FarEnd(const FarEnd&) = delete;
  FarEnd& operator=(const FarEnd&) = delete;
  bool ok() const { return fd_ >= 0; }
  QByteArray readAvailable() {
    char buffer[4096];
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    return n > 0 ? QByteArray(buffer, static_cast<qsizetype>(n)) : QByteArray();
  }

 private:
  int fd_;
};

const Framing kDollar = framing_for_start_text("$");

TEST(SerialLink, BytesWrittenAtOneEndArriveAsPacketsAtTheOther) {
  PtyPair pair;
  ASSERT_TRUE(pair.started());
  SerialLink sender(1), receiver(7);
  ASSERT_TRUE(sender.open(pair.a(), SerialSettings{}, kDollar)) << sender.lastError().toStdString();
  ASSERT_TRUE(receiver.open(pair.b(), SerialSettings{}, kDollar)) << receiver.lastError().toStdString();
  Collector got(receiver);

  // The sentences are cut across writes, with noise and a cut sentence.
  EXPECT_TRUE(sender.write("xx*00\r\n$GPGGA,1*00\r\n$GPRMC,2"));
  EXPECT_TRUE(sender.write("*00\r\n$IIMWV,cut$IIHDG,3*00"));
  EXPECT_TRUE(sender.write("\r\n"));
  ASSERT_TRUE(got.waitFor(3));
  EXPECT_EQ(got.packets, (std::vector<std::string>{"$GPGGA,1*00\r\n", "$GPRMC,2*00\r\n",
                                                   "$IIHDG,3*00\r\n"}));
  EXPECT_EQ(got.tags, (std::vector<int>{7, 7, 7}));
}

TEST(SerialLink, WriteThroughTheLinkReachesTheFarEndUnchanged) {
  PtyPair pair;
  ASSERT_TRUE(pair.started());
  FarEnd far(pair.a());
  ASSERT_TRUE(far.ok());
  SerialLink link(2);
  ASSERT_TRUE(link.open(pair.b(), SerialSettings{}, kDollar)) << link.lastError().toStdString();

  const QByteArray sentence = "$GPWPL,4717.115,N,00834.912,E,WPT1*65\r\n";
  ASSERT_TRUE(link.write(sentence));
  QByteArray received;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        received += far.readAvailable();
        return received.size() >= sentence.size();
      },
      kWaitMs));
  EXPECT_EQ(received, sentence);
}

TEST(SerialLink, LfToCrFramingOverARealPort) {
  PtyPair pair;
  ASSERT_TRUE(pair.started());
  SerialLink sender(1), receiver(3);
  ASSERT_TRUE(sender.open(pair.a(), SerialSettings{}, kDollar));
  ASSERT_TRUE(receiver.open(pair.b(), SerialSettings{}, framing_for_start_text("")));
  Collector got(receiver);
  sender.write("$A*00\r\n!AIVDM,x*00\r\n$B*00\r\n");
  ASSERT_TRUE(got.waitFor(2));
  EXPECT_EQ(got.packets, (std::vector<std::string>{"\n!AIVDM,x*00\r", "\n$B*00\r"}));
}

TEST(SerialLink, MissingDeviceFailsWithClearErrorAndStaysClosed) {
  SerialLink link(4);
  const QString missing = QDir::tempPath() + "/corvel-no-such-port/ttyX";
  EXPECT_FALSE(link.open(missing, SerialSettings{}, kDollar));
  EXPECT_FALSE(link.isOpen());
  EXPECT_TRUE(link.lastError().contains(missing)) << link.lastError().toStdString();
  EXPECT_FALSE(link.write("$A\r\n")) << "a closed link must refuse writes";

  EXPECT_FALSE(link.open(QString(), SerialSettings{}, kDollar));
  EXPECT_FALSE(link.lastError().isEmpty());
}

TEST(SerialLink, DeviceThatIsNotASerialPortFailsWithClearError) {
  QTemporaryDir dir;
  const QString plain = dir.filePath("plain.txt");
  {
    QFile f(plain);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a port");
  }
  SerialLink link(5);
  EXPECT_FALSE(link.open(plain, SerialSettings{}, kDollar));
  EXPECT_FALSE(link.isOpen());
  EXPECT_TRUE(link.lastError().contains(plain)) << link.lastError().toStdString();
}

TEST(SerialLink, UnusableFramingIsRefusedWithoutOpening) {
  PtyPair pair;
  ASSERT_TRUE(pair.started());
  SerialLink link(6);
  EXPECT_FALSE(link.open(pair.b(), SerialSettings{}, Framing{"$", ""}));
  EXPECT_FALSE(link.isOpen());
  EXPECT_FALSE(link.lastError().isEmpty());
  ASSERT_TRUE(link.open(pair.b(), SerialSettings{}, kDollar));
  EXPECT_FALSE(link.setFraming(Framing{"$", ""}));
  EXPECT_TRUE(link.isOpen());
}

TEST(SerialLink, VanishedDeviceIsReportedOnceWithoutErrorFlood) {
  std::string stream;
  for (int i = 0; i < 20000; ++i) stream += "$GPGLL,4916.45,N,12311.12,W,225444,A*" + std::to_string(i) + "\r\n";

  PtyPair pair;
  ASSERT_TRUE(pair.started());
  SerialLink sender(1), receiver(2);
  ASSERT_TRUE(sender.open(pair.a(), SerialSettings{}, kDollar));
  ASSERT_TRUE(receiver.open(pair.b(), SerialSettings{}, kDollar));
  Collector got(receiver);
  QSignalSpy lost(&receiver, &SerialLink::portLost);
  QSignalSpy senderLost(&sender, &SerialLink::portLost);

  sender.write(QByteArray::fromStdString(stream));
  ASSERT_TRUE(got.waitFor(1));
  pair.kill();  // mid-stream
  ASSERT_TRUE(QTest::qWaitFor([&] { return !lost.isEmpty(); }, kWaitMs));
  EXPECT_FALSE(receiver.isOpen());
  EXPECT_FALSE(lost.first().at(1).toString().isEmpty()) << "the loss must say why";
  EXPECT_EQ(lost.first().at(0).toInt(), 2);

  // Let the worker run several more rounds: a port left open would report
  // again on every round.
  const int reports = receiver.portErrorReports();
  for (int round = 0; round < 5; ++round) {
    receiver.purge();  // a round trip through the worker's event loop
    QCoreApplication::processEvents();
  }
  EXPECT_EQ(lost.count(), 1);
  EXPECT_LE(receiver.portErrorReports(), 3);
  EXPECT_LE(receiver.portErrorReports() - reports, 1);
  EXPECT_LE(senderLost.count(), 1);

  // The device comes back (a new pair): the same link opens again.
  PtyPair again;
  ASSERT_TRUE(again.started());
  SerialLink sender2(1);
  ASSERT_TRUE(sender2.open(again.a(), SerialSettings{}, kDollar));
  ASSERT_TRUE(receiver.open(again.b(), SerialSettings{}, kDollar)) << receiver.lastError().toStdString();
  got.packets.clear();
  sender2.write("$AGAIN*00\r\n");
  ASSERT_TRUE(got.waitFor(1));
  EXPECT_EQ(got.packets.back(), "$AGAIN*00\r\n");
  EXPECT_EQ(lost.count(), 1);
}

TEST(SerialLink, PurgeWhileAnInstrumentKeepsSendingIsNotALostPort) {
  // An instrument streams from before the port opens; purging may empty the
  // input between the read notification and the read, which then finds
  // nothing: the port is fine and must stay open.
  PtyPair pair;
  ASSERT_TRUE(pair.started());
  SerialLink sender(1), receiver(2);
  ASSERT_TRUE(sender.open(pair.a(), SerialSettings{}, kDollar));
  std::string phrases;
  for (int i = 0; i < 40; ++i) phrases += "$GPRMC,142610.00,A,4738.64493,N,00326.76796,W,0.200,,230924,,,A*7A\r\n";
  sender.write(QByteArray::fromStdString(phrases));
  ASSERT_TRUE(receiver.open(pair.b(), SerialSettings{}, kDollar));
  Collector got(receiver);
  QSignalSpy lost(&receiver, &SerialLink::portLost);
  for (int round = 0; round < 300 && lost.isEmpty(); ++round) {
    sender.write(QByteArray::fromStdString(phrases));
    receiver.purge();
    QCoreApplication::processEvents();
  }
  EXPECT_EQ(lost.count(), 0) << (lost.isEmpty() ? "" : lost.first().at(1).toString().toStdString());
  EXPECT_TRUE(receiver.isOpen());
  got.packets.clear();
  sender.write("$AFTER*00\r\n");
  EXPECT_TRUE(QTest::qWaitFor([&] { return !got.packets.empty() && got.packets.back() == "$AFTER*00\r\n"; }, kWaitMs));
}

TEST(SerialLink, NoPacketIsDeliveredAfterClose) {
  std::string stream;
  for (int i = 0; i < 20000; ++i) stream += "$IIDPT,012.3,+0.7*" + std::to_string(i) + "\r\n";
  PtyPair pair;
  ASSERT_TRUE(pair.started());
  SerialLink sender(1), receiver(2);
  ASSERT_TRUE(sender.open(pair.a(), SerialSettings{}, kDollar));
  ASSERT_TRUE(receiver.open(pair.b(), SerialSettings{}, kDollar));
  Collector got(receiver);
  sender.write(QByteArray::fromStdString(stream));
  ASSERT_TRUE(got.waitFor(1));
  receiver.close();
  const std::size_t at_close = got.packets.size();
  for (int round = 0; round < 5; ++round) {
    receiver.purge();
    QCoreApplication::processEvents();
  }
  EXPECT_EQ(got.packets.size(), at_close);
  EXPECT_FALSE(receiver.isOpen());
}

TEST(SerialLink, DestroyingOpenLinksMidStreamIsClean) {
  std::string stream;
  for (int i = 0; i < 20000; ++i) stream += "$WIMTW,15.3,C*" + std::to_string(i) + "\r\n";
  PtyPair pair;
  ASSERT_TRUE(pair.started());
  auto sender = std::make_unique<SerialLink>(1);
  auto receiver = std::make_unique<SerialLink>(2);
  ASSERT_TRUE(sender->open(pair.a(), SerialSettings{}, kDollar));
  ASSERT_TRUE(receiver->open(pair.b(), SerialSettings{}, kDollar));
  Collector got(*receiver);
  sender->write(QByteArray::fromStdString(stream));
  ASSERT_TRUE(got.waitFor(1));
  receiver.reset();  // packets still queued for it are discarded
  sender.reset();    // with output still pending
  QCoreApplication::processEvents();
  // The port is free again: a new link opens the same device.
  SerialLink reopened(2);
  EXPECT_TRUE(reopened.open(pair.b(), SerialSettings{}, kDollar)) << reopened.lastError().toStdString();
}

TEST(SerialLink, EveryTableSettingOpensARealPort) {
  // "1.5" stop bits included: Qt refuses them on this platform, so the link
  // must map them to what termios offers rather than fail to open.
  const std::vector<SerialSettingTexts> rows = {
      {"4800", "8", "None", "1", "None"},     {"38400", "7", "Even", "2", "Hardware"},
      {"110", "5", "Odd", "1.5", "Software"}, {"115200", "8", "Mark", "1", "None"},
      {"9600", "6", "Space", "1", "Custom"},
  };
  PtyPair pair;
  ASSERT_TRUE(pair.started());
  SerialLink sender(1), receiver(2);
  ASSERT_TRUE(sender.open(pair.a(), SerialSettings{}, kDollar));
  Collector got(receiver);
  for (const SerialSettingTexts& row : rows) {
    const SerialSettings settings = settings_from_texts(row);
    ASSERT_TRUE(receiver.open(pair.b(), settings, kDollar))
        << row.vitesse << " " << row.bitstop << ": " << receiver.lastError().toStdString();
    const std::string sentence = "$" + row.vitesse + "*00\r\n";
    sender.write(QByteArray::fromStdString(sentence));
    ASSERT_TRUE(got.waitFor(got.packets.size() + 1)) << row.vitesse;
    EXPECT_EQ(got.packets.back(), sentence);
    receiver.close();
  }
}

TEST(SerialLink, SettingsRefusedByAnOpenPortAreReportedAndTheLinkKeepsWorking) {
  // A pseudo-terminal carries only 8 data bits without parity: it refuses 7E
  // once open, as a real port refuses what its UART cannot do.
  PtyPair pair;
  ASSERT_TRUE(pair.started());
  SerialLink sender(1), receiver(2);
  ASSERT_TRUE(sender.open(pair.a(), SerialSettings{}, kDollar));
  ASSERT_TRUE(receiver.open(pair.b(), SerialSettings{}, kDollar));
  EXPECT_TRUE(receiver.setSettings(settings_from_texts({"38400", "8", "None", "1", "None"})))
      << receiver.lastError().toStdString();
  EXPECT_FALSE(receiver.setSettings(settings_from_texts({"4800", "7", "Even", "1", "None"})));
  EXPECT_FALSE(receiver.lastError().isEmpty());
  EXPECT_TRUE(receiver.isOpen());
  EXPECT_EQ(receiver.portErrorReports(), 0) << "a refused setting is not a port failure";

  Collector got(receiver);
  sender.write("$STILL*00\r\n");
  ASSERT_TRUE(got.waitFor(1));
  EXPECT_EQ(got.packets.front(), "$STILL*00\r\n");
}

// Recordings of real instruments go through a real port intact: every
// complete CR LF sentence with the start character comes out once, in order.
struct Recording {
  const char* file;
  const char* start;
};

void PrintTo(const Recording& r, std::ostream* os) { *os << r.file << " from " << r.start; }

class Recordings : public ::testing::TestWithParam<Recording> {};

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What a reader cutting the file at CR LF expects: for each complete line,
// the text from the last start character on (a sentence cut by noise is
// dropped), with its CR LF.
std::vector<std::string> expected_sentences(const std::string& text, char start) {
  std::vector<std::string> out;
  std::size_t from = 0;
  for (std::size_t end; (end = text.find("\r\n", from)) != std::string::npos; from = end + 2) {
    const std::string line = text.substr(from, end - from);
    const std::size_t s = line.rfind(start);
    if (s != std::string::npos && line.size() - s + 2 <= PacketFramer::kDefaultMaxPacket)
      out.push_back(line.substr(s) + "\r\n");
  }
  return out;
}

TEST_P(Recordings, EveryCompleteSentenceArrivesOnceInOrder) {
  const std::string path = std::string(CORVEL_SHARED_DATA) + "/nmea/" + GetParam().file;
  const std::string text = read_file(path);
  ASSERT_FALSE(text.empty()) << path;
  const std::vector<std::string> expected = expected_sentences(text, GetParam().start[0]);
  ASSERT_GT(expected.size(), 100u);

  PtyPair pair;
  ASSERT_TRUE(pair.started());
  SerialLink sender(1), receiver(2);
  ASSERT_TRUE(sender.open(pair.a(), SerialSettings{}, kDollar));
  ASSERT_TRUE(receiver.open(pair.b(), SerialSettings{}, framing_for_start_text(GetParam().start)));
  Collector got(receiver);
  sender.write(QByteArray::fromStdString(text));
  ASSERT_TRUE(QTest::qWaitFor([&] { return got.packets.size() >= expected.size(); }, 60000))
      << got.packets.size() << " of " << expected.size();
  // Anything extra would arrive before this marker.
  const std::string marker = std::string(GetParam().start) + "END*00\r\n";
  sender.write(QByteArray::fromStdString(marker));
  ASSERT_TRUE(got.waitFor(expected.size() + 1));
  EXPECT_EQ(got.packets.back(), marker);
  got.packets.pop_back();
  EXPECT_EQ(got.packets.size(), expected.size());
  EXPECT_TRUE(got.packets == expected);
}

INSTANTIATE_TEST_SUITE_P(
    Nmea, Recordings,
    ::testing::Values(Recording{"gpsd/GPSmap-76S.log", "$"}, Recording{"gpsd/bundg_zeus_9.log", "$"},
                      Recording{"voyages/gofree-merrimac.log", "$"},
                      Recording{"voyages/gofree-merrimac.log", "!"}),
    [](const auto& info) {
      std::string name = std::to_string(info.index) + "_" + QFileInfo(info.param.file).baseName().toStdString();
      for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
      return name + (info.param.start[0] == '!' ? "_bang" : "_dollar");
    });

}  // namespace
}  // namespace corvel::platform
