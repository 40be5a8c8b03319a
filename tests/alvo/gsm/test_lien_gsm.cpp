// The GSM link: posts reach "Alvo_gsm" only when it exists; the received
// text file is read and deleted.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <stdlib.h>

#include <optional>

#include "../../support/temp_dir.hpp"
#include "alvo/gsm/lien_gsm.hpp"
#include "platform/qt/bus_endpoint.hpp"

namespace corvel::alvo::gsm {
namespace {

int argc_ = 1;
char arg0_[] = "test";
char* argv_[] = {arg0_, nullptr};

class LienGsm : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!QCoreApplication::instance()) new QCoreApplication(argc_, argv_);
  }
  void SetUp() override { ::setenv("CORVEL_RUNTIME_DIR", (dir_.path() / "run").c_str(), 1); }
  void TearDown() override { ::unsetenv("CORVEL_RUNTIME_DIR"); }
  TempDir dir_;
};

TEST_F(LienGsm, NothingIsPostedWithoutTheGsmTool) {
  EXPECT_FALSE(gsm_present());
  EXPECT_FALSE(signaler_alarme(3));
  EXPECT_FALSE(envoyer_alarme_reelle());
  EXPECT_FALSE(envoyer_marque(5));
}

TEST_F(LienGsm, AMarkReachesTheToolWithItsRecordNumber) {
  platform::BusEndpoint gsm;
  gsm.register_title("Alvo_gsm");
  gsm.set_ready(true);
  std::optional<platform::BusMessage> recu;
  gsm.set_handler([&](const platform::BusMessage& m) {
    recu = m;
    return 0;
  });
  EXPECT_TRUE(gsm_present());
  ASSERT_TRUE(envoyer_marque(7));
  QElapsedTimer t;
  t.start();
  while (!recu && t.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  ASSERT_TRUE(recu);
  EXPECT_EQ(recu->msg, kGsmMarque);
  EXPECT_EQ(recu->wparam, 7);
  EXPECT_EQ(recu->lparam, 0);
}

TEST_F(LienGsm, ReceivedTextIsItsFirstLineAndIsDeleted) {
  EXPECT_FALSE(lire_texte_recu(dir_.path()));
  EXPECT_FALSE(supprimer_texte_recu(dir_.path()));
  dir_.write("alvogsm.txt", "Bonjour du port\r\nsuite\r\n");
  EXPECT_EQ(lire_texte_recu(dir_.path()), "Bonjour du port");
  EXPECT_TRUE(supprimer_texte_recu(dir_.path()));
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "alvogsm.txt"));
}

}  // namespace
}  // namespace corvel::alvo::gsm
