// "Rappel des alarmes (s)": seconds read as typed, refused outside 0 … 3600,
// kept in the registry where the alarms read it.
#include <gtest/gtest.h>

#include <stdexcept>

#include "alvo/parametres/rappel_alarme.hpp"
#include "temp_dir.hpp"

namespace corvel::alvo::parametres {
namespace {

// Typed seconds are read as a whole number: a comma or point followed by zeros, surrounding spaces
// and leading zeros are all accepted. An integer too large to hold is refused as over the maximum,
// not as "not a number". Each refusal is checked only for a fragment of its reason.
TEST(LireRappel, WholeSecondsWithinAnHour) {
  struct Cas { const char* saisi; std::optional<int> secondes; const char* motif; };
  const Cas cas[] = {{"120", 120, ""},          {"120,0", 120, ""},          {"0120.00", 120, ""},
                     {" 30 ", 30, ""},          {"0", 0, ""},                {"3600", 3600, ""},
                     {"", {}, "aucune valeur"}, {"abc", {}, "n'est pas un nombre"},
                     {"1e9", {}, "n'est pas un nombre"},                     {"-1", {}, "négative"},
                     {"3601", {}, "dépasse le maximum (3600 s)"},            {"12.5", {}, "entier de secondes"},
                     {"99999999999", {}, "dépasse le maximum"}};
  for (const auto& c : cas) {
    const auto l = lire_rappel(c.saisi);
    EXPECT_EQ(l.secondes, c.secondes) << c.saisi;
    if (!c.secondes) {
      EXPECT_NE(l.motif.find(c.motif), std::string::npos) << c.saisi << " → " << l.motif;
    }
  }
  // The refusal message quotes the typed text and the reason, and repeats the value already stored
  // (90 s here) as the one kept.
  EXPECT_EQ(message_rappel_refuse(lire_rappel("abc"), 90),
            "Rappel des alarmes refusé : « abc » n'est pas un nombre ; la valeur enregistrée (90 s) est conservée.");
}

TEST(RappelAlarme, StoredUnderTheAlvoSectionAndAnUnusableValueGivesTheDefault) {
  TempDir d;
  // The registry lives in a fresh temporary directory, so the first read finds nothing stored and
  // returns the default of 120.
  platform::Registry r(d.path() / "registry.db");
  EXPECT_EQ(rappel_alarme_s(r), 120);
  ecrire_rappel_alarme(r, 30);
  EXPECT_EQ(rappel_alarme_s(r), 30);
  // Where another program of the suite finds it.
  EXPECT_EQ(r.read_integer("Software\\Corvel", "ALVO", "rappel_alarme", -1), 30);
  ecrire_rappel_alarme(r, 0);
  // Writing 0 reads back as kRappelAlarmeJamais, which the check below shows is 0.
  EXPECT_EQ(rappel_alarme_s(r), kRappelAlarmeJamais);
  // Out-of-range writes throw std::invalid_argument before anything is stored.
  EXPECT_THROW(ecrire_rappel_alarme(r, -5), std::invalid_argument);
  EXPECT_THROW(ecrire_rappel_alarme(r, 3601), std::invalid_argument);
  EXPECT_EQ(rappel_alarme_s(r), 0) << "a refused value leaves the stored one";
  // Written by hand: out of range or not a number is not taken.
  r.write_integer("Software\\Corvel", "ALVO", "rappel_alarme", -5);
  EXPECT_EQ(rappel_alarme_s(r), 120);
  r.write_integer("Software\\Corvel", "ALVO", "rappel_alarme", 999999);
  EXPECT_EQ(rappel_alarme_s(r), 120);
  // A stored string is parsed: a non-number falls back to 120, while "45" is taken as 45 seconds.
  r.write_string("Software\\Corvel", "ALVO", "rappel_alarme", "souvent");
  EXPECT_EQ(rappel_alarme_s(r), 120);
  r.write_string("Software\\Corvel", "ALVO", "rappel_alarme", "45");
  EXPECT_EQ(rappel_alarme_s(r), 45);
}

}  // namespace
}  // namespace corvel::alvo::parametres
