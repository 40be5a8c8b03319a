// The erase handshake with the repeaters: nothing erased before their
// answer, an answer nobody asked for only refreshes the window.
#include "alvo/journal/effacement.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvel::alvo::journal {
namespace {

struct Cas {
  const char* nom;
  bool repetiteurs;
  std::vector<char> evenements;  // 'd' user's Yes, 'r' 1226 received
  std::string attendu;           // D asked, E erased, R refreshed
  bool attente_finale;
};

class Effacement : public ::testing::TestWithParam<Cas> {};

TEST_P(Effacement, FollowsTheHandshake) {
  const Cas& c = GetParam();
  std::string vu;
  EffacementJournal e({[&] { return c.repetiteurs; }, [&] { vu += 'D'; }, [&] { vu += 'E'; }, [&] { vu += 'R'; }});
  for (char ev : c.evenements) ev == 'd' ? e.demande() : e.reponse();
  EXPECT_EQ(vu, c.attendu);
  EXPECT_EQ(e.en_attente(), c.attente_finale);
}

INSTANTIATE_TEST_SUITE_P(
    Cas, Effacement,
    ::testing::Values(Cas{"SansRepetiteursEffaceAussitot", false, {'d'}, "E", false},
                      Cas{"AvecRepetiteursAttendLaReponse", true, {'d'}, "D", true},
                      Cas{"LaReponseEfface", true, {'d', 'r'}, "DE", false},
                      Cas{"UneReponseNonDemandeeRafraichit", true, {'r'}, "R", false},
                      Cas{"UneSecondeReponseRafraichit", true, {'d', 'r', 'r'}, "DER", false},
                      Cas{"DeuxDemandesUnSeulEffacement", true, {'d', 'd', 'r', 'r'}, "DDER", false}),
    [](const auto& i) { return std::string(i.param.nom); });

}  // namespace
}  // namespace corvel::alvo::journal
