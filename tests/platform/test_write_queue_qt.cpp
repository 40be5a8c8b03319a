// The write queue of a Qt program: its timer retries a held write without
// anyone calling, lands it once the other program lets go, then stops.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <chrono>

#include "../support/attente.hpp"
#include "../support/qt_application.hpp"
#include "../support/temp_dir.hpp"
#include "platform/qt/write_queue_qt.hpp"
#include "verrou_table.hpp"

namespace corvel::platform {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new QtApplication<QCoreApplication>);

TEST(WriteQueueQtTest, TheTimerRetriesAHeldWriteUntilItLandsThenStops) {
  TempDir dir;
  const auto fichier = dir.path() / "bd" / "log.db";
  const TableSchema schema{{{"nom", FieldType::Text, 20}}, {}};
  Table::create(fichier, schema);
  WriteQueueQt file_attente;
  int differes = 0, faits = 0;
  file_attente.queue().on_delayed = [&differes](const std::string&) { ++differes; };
  file_attente.queue().on_drained = [&faits](const std::string&) { ++faits; };
  EXPECT_FALSE(file_attente.timer().isActive());

  test::VerrouTable verrou(fichier);
  const auto debut = std::chrono::steady_clock::now();
  EXPECT_FALSE(file_attente.queue().write(fichier, [](Table& t) {
    t.append();
    t.set_string("nom", "MOB");
  }, "la marque MOB"));
  EXPECT_LT(std::chrono::steady_clock::now() - debut, std::chrono::milliseconds(500));
  EXPECT_TRUE(file_attente.timer().isActive());
  EXPECT_EQ(file_attente.timer().interval(), 250);
  // Several retries run while the lock is held; none lands.
  int tours = 0;
  QObject::connect(&file_attente.timer(), &QTimer::timeout, [&tours] { ++tours; });
  ASSERT_TRUE(support::attendre([&] { return tours >= 2; }));
  EXPECT_EQ(file_attente.queue().pending(), 1u);
  EXPECT_EQ(Table::open(fichier).record_count(), 0);

  verrou.rendre();
  ASSERT_TRUE(support::attendre([&] { return file_attente.queue().pending() == 0; }));
  EXPECT_FALSE(file_attente.timer().isActive());
  EXPECT_EQ(differes, 1);
  EXPECT_EQ(faits, 1);
  auto t = Table::open(fichier);
  ASSERT_EQ(t.record_count(), 1);
  EXPECT_EQ(t.as_string("nom"), "MOB");
}

}  // namespace
}  // namespace corvel::platform
