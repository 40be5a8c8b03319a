// Intake rules: acceptance of packets, buffer order, the first packet after
// opening, the "Lignes" threshold, marking, activation and release of the
// slots, port naming, and the replay file.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "centrale/acceptation_paquets.hpp"
#include "centrale/port_names.hpp"
#include "centrale/reception_buffer.hpp"
#include "centrale/simulation.hpp"
#include "temp_dir.hpp"

namespace corvel::centrale {
namespace {

using Lines = std::vector<std::string>;

// Each case gives a raw packet, whether accepter_paquet accepts it, the line it yields with CR and
// LF stripped, and its a_la_fin flag; the flag is set on the "!" lines, which the Buffer tests
// keep oldest-first after the "$" lines.
TEST(Acceptance, OnlyDollarBangCrOrLfStartAPacketAndLineBreaksAreNotKept) {
  struct Case {
    std::string packet;
    bool accepted;
    std::string line;
    bool at_end;
  };
  // A packet that opens with CR or LF is accepted whatever follows it, as "\rX!AIVDM" shows, but
  // its line is flagged a_la_fin only when "!" is the second character.
  const Case cases[] = {
      {"$GPGGA,1*00\r\n", true, "$GPGGA,1*00", false},
      {"!AIVDM,1*00\r\n", true, "!AIVDM,1*00", true},
      {"\n$GPRMC,2*00\r", true, "$GPRMC,2*00", false},   // "Start" empty: LF to CR
      {"\n!AIVDM,3*00\r", true, "!AIVDM,3*00", true},    // second character "!"
      {"\rX!AIVDM\r\n", true, "X!AIVDM", false},
      {"GPGGA,1*00\r\n", false, "", false},
      {"*\r\n", false, "", false},                       // end of the replay file
      {"", false, "", false},
      {"\n\r", false, "", false},                        // nothing between the breaks
      {"$GPGGA,1\r$GPRMC\r\n", false, "", false},        // CR without LF inside
      {std::string("$GP\0GA\r\n", 8), false, "", false}, // NUL byte
      {"\n$A\n$B\r", false, "", false},                  // two lines glued
  };
  // ASSERT stops at the first wrong verdict, so a later mismatch in ligne or a_la_fin always
  // belongs to an accepted packet.
  for (const auto& c : cases) {
    const auto got = accepter_paquet(c.packet);
    ASSERT_EQ(got.has_value(), c.accepted) << c.packet;
    if (!got) continue;
    EXPECT_EQ(got->ligne, c.line);
    EXPECT_EQ(got->a_la_fin, c.at_end) << c.packet;
  }
}

// Adding $1, !a, $2, !b, $3 reads back as $3, $2, $1 (newest first) and then !a, !b (arrival
// order).
TEST(Buffer, DollarSentencesNewestFirstThenBangSentencesOldestFirst) {
  ReceptionBuffer b;
  b.add("$1", false);
  b.add("!a", true);
  b.add("$2", false);
  b.add("!b", true);
  b.add("$3", false);
  EXPECT_EQ(b.lines(), (Lines{"$3", "$2", "$1", "!a", "!b"}));
}

// mark_written records what the buffer holds at that moment; clear_written removes only those
// lines, so $2 and !b, added after the mark, survive.
TEST(Buffer, ClearAfterWriteKeepsWhatArrivedSinceTheWrite) {
  ReceptionBuffer b;
  b.add("$1", false);
  b.add("!a", true);
  b.mark_written();
  b.add("$2", false);
  b.add("!b", true);
  b.clear_written();
  EXPECT_EQ(b.lines(), (Lines{"$2", "!b"}));
  b.clear_written();  // the same mark again drops nothing more
  EXPECT_EQ(b.size(), 2u);
  b.clear();
  EXPECT_TRUE(b.empty());
}

// With room for three, the fourth line pushes out the oldest line of either group, $1, and the
// fifth pushes out !a; dropped() counts both, and a capacity of zero is refused at construction.
TEST(Buffer, LimitDropsTheOldestLineOfEitherGroup) {
  ReceptionBuffer b(3);
  b.add("$1", false);
  b.add("!a", true);
  b.add("$2", false);
  b.add("!b", true);  // $1 is the oldest
  EXPECT_EQ(b.lines(), (Lines{"$2", "!a", "!b"}));
  b.add("$3", false);  // then !a
  EXPECT_EQ(b.lines(), (Lines{"$3", "$2", "!b"}));
  EXPECT_EQ(b.dropped(), 2u);
  EXPECT_THROW(ReceptionBuffer(0), std::invalid_argument);
}

// All slots from 1 to kSlotCount are made available, because basculer refuses to mark an
// unavailable slot.
Liaisons liaisons_disponibles() {
  Liaisons l;
  for (int n = 1; n <= kSlotCount; ++n) l.set_disponible(n, true);
  return l;
}

// The packet refused after each activer is still what lights the slot; the buffer then holds
// $GPGGA,3 before $GPGGA,1 because "$" lines read newest first.
TEST(Slots, FirstPacketAfterEachOpeningIsDropped) {
  Liaisons l = liaisons_disponibles();
  ReceptionBuffer b;
  l.marquer(2, true);
  l.activer([](int) { return Ouverture::ouvert; });
  EXPECT_FALSE(recevoir(l, b, 2, "$cut*00\r\n", "200").accepte);
  EXPECT_TRUE(l.slot(2).lumiere);
  EXPECT_TRUE(recevoir(l, b, 2, "$GPGGA,1*00\r\n", "200").accepte);
  l.liberer([](int) {});
  l.activer([](int) { return Ouverture::ouvert; });
  EXPECT_FALSE(recevoir(l, b, 2, "$GPGGA,2*00\r\n", "200").accepte);
  EXPECT_TRUE(recevoir(l, b, 2, "$GPGGA,3*00\r\n", "200").accepte);
  EXPECT_EQ(b.lines(), (Lines{"$GPGGA,3*00", "$GPGGA,1*00"}));
}

// With "Lignes" empty, the packet is refused, the slot stays dark and nothing reaches the buffer.
TEST(Slots, EmptyLignesIgnoresEveryPacketWithoutLightingTheSlot) {
  Liaisons l = liaisons_disponibles();
  ReceptionBuffer b;
  EXPECT_FALSE(recevoir(l, b, 1, "$GPGGA*00\r\n", "").accepte);
  EXPECT_FALSE(l.slot(1).lumiere);
  EXPECT_TRUE(b.empty());
}

// With "20", plein is false for packets 0 to 18 and true from packet 19, the twentieth, onward;
// clearing the buffer resets it, and " 2 " is read as 2 despite its spaces.
TEST(Slots, FullFromTheLignesThLineOnUntilCleared) {
  Liaisons l = liaisons_disponibles();
  ReceptionBuffer b;
  std::vector<bool> full;
  for (int i = 0; i < 22; ++i) full.push_back(recevoir(l, b, 1, "$X*00\r\n", "20").plein);
  for (int i = 0; i < 22; ++i) EXPECT_EQ(full[static_cast<std::size_t>(i)], i >= 19) << i;
  b.clear();
  EXPECT_FALSE(recevoir(l, b, 1, "$X*00\r\n", "20").plein);
  EXPECT_FALSE(recevoir(l, b, 1, "$X*00\r\n", "beaucoup").plein);  // not a number: never full
  EXPECT_TRUE(recevoir(l, b, 1, "$X*00\r\n", " 2 ").plein);
}

// A refused port is listed in echecs and unmarked, while slots 1 and 5 still open; premier_ferme
// returns 2, the lowest slot left closed.
TEST(Slots, PortThatWillNotOpenFallsBackToInactiveWithoutStoppingTheOthers) {
  Liaisons l = liaisons_disponibles();
  l.marquer(1, true);
  l.marquer(3, true);
  l.marquer(5, true);
  const auto bilan = l.activer([](int n) { return n != 3 ? Ouverture::ouvert : Ouverture::refus; });
  EXPECT_EQ(bilan.ouverts, (std::vector<int>{1, 5}));
  EXPECT_EQ(bilan.echecs, (std::vector<int>{3}));
  EXPECT_FALSE(bilan.aucun_ouvert);
  EXPECT_FALSE(l.slot(3).marque);
  EXPECT_FALSE(l.slot(1).lumiere);  // lit by the first packet only
  EXPECT_EQ(l.premier_ferme(), 2);

  Liaisons none = liaisons_disponibles();
  none.marquer(4, true);
  EXPECT_TRUE(none.activer([](int) { return Ouverture::refus; }).aucun_ouvert);
}

// port_perdu closes slot 2 but keeps its mark, so the next activer tries only slot 2, slot 1 being
// still open, and the reopening clears perte; liberer then returns both slots it closed.
TEST(Slots, LostPortIsReopenedByTheNextActivationAndTheOthersAreLeftAlone) {
  Liaisons l = liaisons_disponibles();
  l.marquer(1, true);
  l.marquer(2, true);
  l.activer([](int) { return Ouverture::ouvert; });
  l.port_perdu(2, "gone");
  EXPECT_FALSE(l.slot(2).ouvert);
  EXPECT_TRUE(l.slot(2).marque);
  std::vector<int> opened;
  const auto bilan = l.activer([&](int n) {
    opened.push_back(n);
    return Ouverture::ouvert;
  });
  EXPECT_EQ(opened, (std::vector<int>{2}));
  EXPECT_TRUE(l.slot(2).perte.empty());
  EXPECT_EQ(l.liberer([](int) {}), (std::vector<int>{1, 2}));
  EXPECT_TRUE(l.slot(1).lumiere);  // marked, closed: lit as in the configuration layout
}

// The activer outcomes differ: absent keeps the mark and sets attente, while refus drops the mark.
TEST(Slots, AbsentDeviceKeepsTheMarkAndTheSlotIsOpenedWhenItAppears) {
  Liaisons l = liaisons_disponibles();
  l.marquer(1, true);
  l.marquer(2, true);
  l.marquer(3, true);
  const auto bilan = l.activer([](int n) {
    return n == 1 ? Ouverture::absent : n == 2 ? Ouverture::refus : Ouverture::ouvert;
  });
  EXPECT_EQ(bilan.attentes, (std::vector<int>{1}));
  EXPECT_EQ(bilan.echecs, (std::vector<int>{2}));
  EXPECT_TRUE(l.slot(1).marque);
  EXPECT_TRUE(l.slot(1).attente);
  EXPECT_FALSE(l.slot(2).marque);
  EXPECT_FALSE(l.slot(2).attente);

  // Still absent, then refused (a device node not yet usable): it waits on;
  // the open slot is not touched.
  std::vector<int> tried;
  // essai runs reessayer with a fixed outcome and records each slot tried; reessayer tries only
  // slots in attente and returns those it opened.
  auto essai = [&](Ouverture o) {
    return l.reessayer([&](int n) {
      tried.push_back(n);
      return o;
    });
  };
  // Under reessayer, a refusal leaves the slot waiting, whereas the same refusal under activer
  // unmarks it.
  EXPECT_TRUE(essai(Ouverture::absent).empty());
  EXPECT_TRUE(essai(Ouverture::refus).empty());
  EXPECT_EQ(tried, (std::vector<int>{1, 1}));
  EXPECT_TRUE(l.slot(1).attente);
  EXPECT_EQ(essai(Ouverture::ouvert), (std::vector<int>{1}));
  EXPECT_TRUE(l.slot(1).ouvert);
  EXPECT_FALSE(l.slot(1).attente);
  EXPECT_FALSE(l.une_attente());

  // Its first packet is dropped, as after any opening.
  ReceptionBuffer b;
  EXPECT_FALSE(recevoir(l, b, 1, "$cut*00\r\n", "200").accepte);
  EXPECT_TRUE(recevoir(l, b, 1, "$GPGGA,1*00\r\n", "200").accepte);
}

// A marked slot that waits on an absent device keeps the links running: aucun_ouvert is false and
// en_marche is true, though no port is open.
TEST(Slots, OnlyAbsentDevicesStillCountAsRunning) {
  Liaisons l = liaisons_disponibles();
  l.marquer(4, true);
  const auto bilan = l.activer([](int) { return Ouverture::absent; });
  EXPECT_FALSE(bilan.aucun_ouvert);
  EXPECT_TRUE(l.en_marche());
  EXPECT_FALSE(l.un_ouvert());
}

// A lost port goes into attente; reessayer opens slot 2 and clears its perte, while slot 1, still
// absent, keeps "gone".
TEST(Slots, LostPortWaitsForItsDeviceUntilReleasedOrUnmarked) {
  Liaisons l = liaisons_disponibles();
  l.marquer(1, true);
  l.marquer(2, true);
  l.activer([](int) { return Ouverture::ouvert; });
  l.port_perdu(1, "gone");
  l.port_perdu(2, "gone");
  EXPECT_TRUE(l.slot(1).attente);
  EXPECT_EQ(l.reessayer([](int n) { return n == 2 ? Ouverture::ouvert : Ouverture::absent; }),
            (std::vector<int>{2}));
  EXPECT_TRUE(l.slot(2).perte.empty());
  EXPECT_EQ(l.slot(1).perte, "gone");

  // liberer ends every wait but keeps the marks, so reessayer finds no slot to try until activer
  // is called again.
  l.liberer([](int) {});
  EXPECT_FALSE(l.une_attente());
  EXPECT_TRUE(l.slot(1).marque);
  int calls = 0;
  l.reessayer([&](int) {
    ++calls;
    return Ouverture::ouvert;
  });
  EXPECT_EQ(calls, 0);  // released: nothing opens behind the user's back

  l.activer([](int) { return Ouverture::absent; });
  EXPECT_TRUE(l.slot(1).attente);
  // Unmarking a waiting slot also ends its wait.
  l.basculer(1);  // unmarked
  EXPECT_FALSE(l.slot(1).attente);
}

// basculer returns false and leaves the slot unmarked while it is unavailable; once available,
// each call flips the mark, and slot 10 throws std::out_of_range.
TEST(Slots, UnavailableSlotCannotBeMarked) {
  Liaisons l;
  l.set_disponible(4, false);
  EXPECT_FALSE(l.basculer(4));
  EXPECT_FALSE(l.slot(4).marque);
  l.set_disponible(4, true);
  EXPECT_TRUE(l.basculer(4));
  EXPECT_TRUE(l.slot(4).marque);
  EXPECT_TRUE(l.basculer(4));
  EXPECT_FALSE(l.slot(4).marque);
  EXPECT_THROW(l.basculer(10), std::out_of_range);
}

// Once every slot is open, premier_ferme returns nothing, which leaves no slot for the simulation.
TEST(Slots, WithEveryPortOpenThereIsNoSlotToSimulate) {
  Liaisons l = liaisons_disponibles();
  for (int n = 1; n <= kSlotCount; ++n) l.marquer(n, true);
  l.activer([](int) { return Ouverture::ouvert; });
  EXPECT_FALSE(l.premier_ferme().has_value());
}

// Naming slot 3 COM29 names slot 4 COM30 and gives slots 5 to 9 the bare "COM", which liste_slots
// leaves out and slot_du_nom never matches.
TEST(PortNames, ChoosingCom29ForSlot3LeavesSlots5To9Unavailable) {
  NomsSlots noms{"COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8", "COM9"};
  noms = attribuer_noms(noms, 3, "COM29");
  EXPECT_EQ(noms, (NomsSlots{"COM1", "COM2", "COM29", "COM30", "COM", "COM", "COM", "COM", "COM"}));
  EXPECT_EQ(liste_slots(noms), (std::vector<std::string>{"COM1", "COM2", "COM29", "COM30"}));
  EXPECT_EQ(slot_du_nom(noms, "COM30"), 4);
  EXPECT_FALSE(slot_du_nom(noms, "COM").has_value());
}

// liste_slots skips the bare "COM", so COM3 sits at index 1, yet slot_du_nom still returns its own
// slot number, 3.
TEST(PortNames, OutputPortIsTheSlotCarryingTheNameEvenAfterAnUnavailableSlot) {
  const NomsSlots noms{"COM1", "COM", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8", "COM9"};
  EXPECT_EQ(liste_slots(noms)[1], "COM3");
  EXPECT_EQ(slot_du_nom(noms, "COM3"), 3);  // not the second slot
}

// noms_proposes starts at the current name (COM5 through COM14 for slot 4), but slot 1, or a bare
// "COM", starts at COM1; from COM25 on slot 9 only six names come back.
TEST(PortNames, PickerOffersTenNamesFromTheCurrentOne) {
  EXPECT_EQ(noms_proposes(1, "COM7").front(), "COM1");
  const auto from5 = noms_proposes(4, "COM5");
  ASSERT_EQ(from5.size(), 10u);
  EXPECT_EQ(from5.front(), "COM5");
  EXPECT_EQ(from5.back(), "COM14");
  EXPECT_EQ(noms_proposes(9, "COM25").size(), 6u);  // stops before the end marker
  EXPECT_EQ(noms_proposes(9, "COM").front(), "COM1");
}

// Each line comes back ending in CR LF even when the file used a bare LF; past the end, "*\r\n"
// repeats, which accepter_paquet refuses, until rembobiner goes back to the first line.
TEST(Simulation, LinesComeWithCrLfThenStarsUntilRewound) {
  TempDir dir;
  const auto file = dir.path() / "test_gps.txt";
  std::ofstream(file, std::ios::binary) << "$GPGGA,1*00\r\n$GPRMC,2*00\n";
  Simulation sim(file);
  ASSERT_TRUE(sim.ouverte());
  EXPECT_EQ(sim.paquet_suivant(), "$GPGGA,1*00\r\n");
  EXPECT_EQ(sim.paquet_suivant(), "$GPRMC,2*00\r\n");
  EXPECT_EQ(sim.paquet_suivant(), "*\r\n");
  EXPECT_EQ(sim.paquet_suivant(), "*\r\n");
  sim.rembobiner();
  EXPECT_EQ(sim.paquet_suivant(), "$GPGGA,1*00\r\n");
  EXPECT_FALSE(Simulation(dir.path() / "absent.txt").ouverte());
}

}  // namespace
}  // namespace corvel::centrale
