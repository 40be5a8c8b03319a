// alvoctl ais and alvoctl nmea driven as a separate program.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "peers.hpp"
#include "temp_dir.hpp"

namespace {

const std::string kAlvoctl = std::string(CORVEL_BIN_DIR) + "/alvoctl";

TEST(AlvoctlAis, PayloadArgumentPrintsTheTableFields) {
  const auto out = run_command(kAlvoctl + " ais '15RTgt0PAso;90TKcjM8h6g208CQ'");
  const auto o = QJsonDocument::fromJson(QByteArray::fromStdString(out)).object();
  EXPECT_EQ(o.value("user_id").toString(), "MMSI 371798000");
  EXPECT_DOUBLE_EQ(o.value("sog").toDouble(), 12.3);
  EXPECT_EQ(o.value("navigational_status").toString(), "under way using engine");
}

TEST(AlvoctlAis, MalformedPayloadFailsWithAMessage) {
  const auto status = std::system((kAlvoctl + " ais 'x{' 2>/dev/null >/dev/null").c_str());
  EXPECT_NE(status, 0);
}

TEST(AlvoctlNmea, DecodesAFileWithTheRulesOfTheCurrentDirectory) {
  TempDir dir;
  std::filesystem::create_directories(dir.path() / "bd");
  run_command("cd " + shell_quote(dir.path().string()) + " && " + kAlvoctl + " importer bd/centrale.db " +
              shell_quote(std::string(CORVEL_DATA_DIR) + "/bd/centrale.csv"));
  const auto file = dir.write("nmea.txt",
                              "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n"
                              "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6B\r\n");
  const auto out = run_command("cd " + shell_quote(dir.path().string()) + " && " + kAlvoctl + " nmea nmea.txt");
  const auto o = QJsonDocument::fromJson(QByteArray::fromStdString(out)).object();
  EXPECT_NEAR(o.value("latitude").toDouble(), 48.1173, 1e-9);
  EXPECT_EQ(o.value("rejets").toInt(), 1);
  const auto codes = o.value("codes").toArray();
  ASSERT_EQ(codes.size(), 44);
  EXPECT_TRUE(codes[0].toObject().value("recu").toBool());
  EXPECT_DOUBLE_EQ(codes[4].toObject().value("valeur").toDouble(), 22.4);
  EXPECT_TRUE(std::filesystem::exists(file)) << "the file is left in place";
}

}  // namespace
