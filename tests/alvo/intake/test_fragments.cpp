// Joining AIS fragments: only complete, consecutive sequences make a message.
#include <gtest/gtest.h>

#include "alvo/targets/ais_fragments.hpp"

namespace tg = corvel::alvo::targets;
using Etat = tg::AssembleurAis::Etat;

namespace {

tg::PhraseAis f(int n, int k, const char* seq, const char* chan, const char* payload) {
  return {n, k, seq, chan, payload};
}

// Three fragments of count 3 share sequence "4" and channel "A". The first two are held back and
// the third completes the message with the payloads joined in arrival order. Afterwards nothing is
// left pending.
TEST(Fragments, ConsecutiveFragmentsAreJoined) {
  tg::AssembleurAis a;
  EXPECT_EQ(a.ajouter(f(3, 1, "4", "A", "aa")).etat, Etat::EnAttente);
  EXPECT_EQ(a.ajouter(f(3, 2, "4", "A", "bb")).etat, Etat::EnAttente);
  const auto r = a.ajouter(f(3, 3, "4", "A", "cc"));
  EXPECT_EQ(r.etat, Etat::Complet);
  EXPECT_EQ(r.charge, "aabbcc");
  EXPECT_EQ(a.en_attente(), 0u);
}

// Three two-fragment messages are opened at once under the keys (1,A), (1,B) and (2,A). They are
// completed in a different order from the one they started in. Each key still gets back only its
// own payloads.
TEST(Fragments, InterleavedMessagesOnOtherChannelsOrSequencesStayApart) {
  tg::AssembleurAis a;
  a.ajouter(f(2, 1, "1", "A", "a1"));
  a.ajouter(f(2, 1, "1", "B", "b1"));
  a.ajouter(f(2, 1, "2", "A", "c1"));
  EXPECT_EQ(a.ajouter(f(2, 2, "1", "B", "b2")).charge, "b1b2");
  EXPECT_EQ(a.ajouter(f(2, 2, "2", "A", "c2")).charge, "c1c2");
  EXPECT_EQ(a.ajouter(f(2, 2, "1", "A", "a2")).charge, "a1a2");
}

struct Broken {
  std::vector<tg::PhraseAis> sequence;
};
class BrokenSequence : public ::testing::TestWithParam<Broken> {};
// After each listed sequence, no complete message may appear and the assembler must hold nothing
// pending, so a broken message is dropped rather than kept.
TEST_P(BrokenSequence, NeverGivesAMessage) {
  tg::AssembleurAis a;
  for (const auto& p : GetParam().sequence) EXPECT_NE(a.ajouter(p).etat, Etat::Complet);
  EXPECT_EQ(a.en_attente(), 0u) << "a broken message must not wait for ever";
}
// In the repeat case the second "2" arrives where fragment 3 is expected. In the no-first case,
// fragment 2 of 2 arrives with nothing open for its key.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenSequence,
    ::testing::Values(Broken{{f(3, 1, "1", "A", "a"), f(3, 3, "1", "A", "c")}},                       // hole
                      Broken{{f(3, 1, "1", "A", "a"), f(3, 2, "1", "A", "b"), f(3, 2, "1", "A", "b")}},  // repeat
                      Broken{{f(2, 2, "1", "A", "b")}}));                                             // no first

// A second fragment 1 on the same key discards the payload already gathered, so only "new" is
// joined with "end".
TEST(Fragments, ANewFirstFragmentRestartsTheMessage) {
  tg::AssembleurAis a;
  a.ajouter(f(2, 1, "1", "A", "old"));
  a.ajouter(f(2, 1, "1", "A", "new"));
  EXPECT_EQ(a.ajouter(f(2, 2, "1", "A", "end")).charge, "newend");
}

// Each of 1000 distinct sequence ids opens a message that is never finished. The pending count
// must still end at 16 or fewer.
TEST(Fragments, PendingMessagesAreBounded) {
  tg::AssembleurAis a;
  for (int i = 0; i < 1000; ++i) a.ajouter(f(2, 1, std::to_string(i).c_str(), "A", "x"));
  EXPECT_LE(a.en_attente(), 16u);
}

struct SentenceCase {
  const char* sentence;
  bool valid;
};
class SentenceFields : public ::testing::TestWithParam<SentenceCase> {};
// The case's valid flag says whether the returned optional must hold a value.
TEST_P(SentenceFields, MalformedSentencesAreRefused) {
  EXPECT_EQ(tg::lire_phrase_ais(GetParam().sentence).has_value(), GetParam().valid);
}
// Refused cases are too few fields, a non-numeric count, fragment 3 of 2, a count of 10 and an
// empty string.
INSTANTIATE_TEST_SUITE_P(Cases, SentenceFields,
                         ::testing::Values(SentenceCase{"!AIVDM,1,1,,A,15N1u<PP1FJuvSRHOE6QIwwh0HQ6,0*30", true},
                                           SentenceCase{"!AIVDM,1,1,,A", false},
                                           SentenceCase{"!AIVDM,x,1,,A,15N,0", false},
                                           SentenceCase{"!AIVDM,2,3,,A,15N,0", false},
                                           SentenceCase{"!AIVDM,10,1,,A,15N,0", false},
                                           SentenceCase{"", false}));

}  // namespace
