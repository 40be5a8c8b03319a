// The full-buffer signal: once per filling, armed again by a collection; and
// the posts that carry it, made off the window's thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "centrale/acceptation_paquets.hpp"
#include "centrale/posteur_bus.hpp"
#include "centrale/signal_plein.hpp"
#include "shared/contrats/messages.hpp"

namespace corvel::centrale {
namespace {

TEST(SignalPlein, OncePerFillingNotOnEveryPacketWhileFull) {
  Liaisons l;
  l.set_disponible(1, true);
  ReceptionBuffer b;
  SignalPlein signal;
  auto remplir = [&](int paquets) {
    int signaux = 0;
    for (int i = 0; i < paquets; ++i)
      if (signal.apres_paquet(recevoir(l, b, 1, "$X*00\r\n", "20").plein)) ++signaux;
    return signaux;
  };
  EXPECT_EQ(remplir(19), 0);
  EXPECT_EQ(remplir(500), 1);  // full from the 20th line on: one signal
  b.mark_written();
  b.clear_written();  // vers_centrale::kRechargerRoute
  signal.rearmer();
  EXPECT_EQ(remplir(19), 0);
  EXPECT_EQ(remplir(100), 1);  // the next filling
}

TEST(SignalPlein, ABufferStillFullAfterTheReminderDelayIsSignalledAgain) {
  // The main program ignores a signal within 3 s of its last read: without a
  // reminder the buffer would wait for the 60 s timer.
  SignalPlein s;
  const auto t0 = SignalPlein::Horloge::time_point{} + std::chrono::hours(1);
  EXPECT_TRUE(s.apres_paquet(true, t0));
  EXPECT_FALSE(s.apres_paquet(true, t0 + std::chrono::seconds(3)));
  EXPECT_TRUE(s.apres_paquet(true, t0 + SignalPlein::kRappel));
  EXPECT_FALSE(s.apres_paquet(true, t0 + SignalPlein::kRappel + std::chrono::seconds(1)));
}

TEST(SignalPlein, CollectionArmsItEvenWhenTheBufferIsFullAgainAtOnce) {
  struct Case {
    const char* nom;
    std::vector<bool> pleins;  // full or not after each packet
    bool rearmer_avant;        // a collection before these packets
    int signaux;
  };
  const Case cases[] = {
      {"never full", {false, false, false}, false, 0},
      {"still full, not collected", {true, true, true}, false, 0},
      {"full, collected, still full", {true, true}, true, 1},
      {"count raised: below, then full again", {false, true, true}, false, 1},
  };
  for (const auto& c : cases) {
    SignalPlein signal;
    EXPECT_TRUE(signal.apres_paquet(true));  // a first filling, already signalled
    if (c.rearmer_avant) signal.rearmer();
    int signaux = 0;
    for (bool plein : c.pleins) signaux += signal.apres_paquet(plein) ? 1 : 0;
    EXPECT_EQ(signaux, c.signaux) << c.nom;
  }
}

// An envoi that holds every post until released, as a stalled receiver
// does. A post that had to go through unreleased (the poster waited for it on
// the caller's thread, so nobody could release it) is counted as forced.
class Receveur {
 public:
  bool recevoir(const std::string& titre, std::uint32_t msg) {
    std::unique_lock lock(mutex_);
    if (!libere_.wait_for(lock, std::chrono::seconds(10), [&] { return ouvert_; })) ++forces_;
    recus_.push_back(titre + ":" + std::to_string(msg));
    recu_.notify_all();
    return true;
  }
  void liberer() {
    const std::lock_guard lock(mutex_);
    ouvert_ = true;
    libere_.notify_all();
  }
  // What arrived once `dernier` did.
  std::vector<std::string> attendre(const std::string& dernier) {
    std::unique_lock lock(mutex_);
    recu_.wait(lock, [&] { return std::find(recus_.begin(), recus_.end(), dernier) != recus_.end(); });
    return recus_;
  }
  int forces() const {
    const std::lock_guard lock(mutex_);
    return forces_;
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable libere_, recu_;
  bool ouvert_ = false;
  int forces_ = 0;
  std::vector<std::string> recus_;
};

// What Receveur records of one post.
std::string recu(std::string_view titre, std::uint32_t msg) { return std::string(titre) + ":" + std::to_string(msg); }

TEST(PosteurBus, PostingReturnsWhileTheReceiverIsStalledAndASignalWaitingIsNotQueuedTwice) {
  const std::string alvo(contrats::kTitreAlvo);
  const std::string repetiteurs(contrats::kTitreRepetiteurs);
  constexpr auto kPlein = contrats::vers_alvo::kTamponPlein;
  constexpr auto kJauges = contrats::vers_repetiteurs::kRafraichirJauges;
  Receveur receveur;
  PosteurBus posteur([&](const std::string& t, std::uint32_t m) { return receveur.recevoir(t, m); });
  for (int i = 0; i < 50; ++i) posteur.poster(alvo, kPlein);
  posteur.poster(repetiteurs, kJauges);
  posteur.poster(alvo, kPlein);
  posteur.poster("fin", 1);
  receveur.liberer();
  const auto recus = receveur.attendre("fin:1");
  EXPECT_EQ(receveur.forces(), 0);
  // The first full-buffer signal may have been under way already when the
  // next came: one more then, never fifty.
  const auto signaux = std::count(recus.begin(), recus.end(), recu(alvo, kPlein));
  EXPECT_GE(signaux, 1);
  EXPECT_LE(signaux, 2);
  EXPECT_EQ(recus.front(), recu(alvo, kPlein));
  EXPECT_EQ(recus.back(), "fin:1");  // in the order asked
  EXPECT_EQ(std::count(recus.begin(), recus.end(), recu(repetiteurs, kJauges)), 1);
}

TEST(PosteurBus, UndeliveredPostsAreCounted) {
  std::mutex m;
  std::condition_variable cv;
  int appels = 0;
  PosteurBus posteur([&](const std::string& titre, std::uint32_t) {
    const std::lock_guard lock(m);
    ++appels;
    cv.notify_all();
    return titre != "absent";
  });
  posteur.poster("absent", contrats::vers_alvo::kTamponPlein);
  posteur.poster("present", contrats::vers_alvo::kTamponPlein);
  std::unique_lock lock(m);
  cv.wait(lock, [&] { return appels == 2; });
  lock.unlock();
  // The counts are updated right after the envoi returns.
  while (posteur.livres() + posteur.perdus() < 2) std::this_thread::yield();
  EXPECT_EQ(posteur.perdus(), 1u);
  EXPECT_EQ(posteur.livres(), 1u);
}

}  // namespace
}  // namespace corvel::centrale
