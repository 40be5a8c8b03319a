// The stream window: hours ahead in "STREAM", its caption, its place, its
// close rule and the redraw it asks after each step.
#include <gtest/gtest.h>

#include "alvo/vectorielle_fenetres/ui/courant_vectoriel.hpp"
#include "fenetres_test.hpp"

namespace corvel::alvo::vectorielle_fenetres {
namespace {

// Drives one stream window over a shared test bench. The window keeps its hour offset in the
// bench's "STREAM" value and records one request for each step. The two callbacks count how often
// the information dialog is asked to close and how often the stream button is shown again.
TEST(CourantVectoriel, HeuresEtFermeture) {
  test::Banc b;
  ui::Td_stream f(b.liens);
  int fermetures = 0, boutons = 0;
  f.fermer_information = [&] { ++fermetures; };
  f.montrer_bouton_courant = [&] { ++boutons; };
  f.show();
  EXPECT_EQ(f.pos(), QPoint(260, 25));
  EXPECT_EQ(f.valeur(), "H+0");
  // At H+0 a step back must leave both the caption and the request list unchanged, so zero is the
  // lower bound.
  f.moins->click();
  EXPECT_EQ(f.valeur(), "H+0");
  EXPECT_TRUE(b.requetes.empty()) << "<- H-1 at H+0 changes nothing";
  // Each of the three steps forward writes STREAM, sends a redraw (code "15", type "2") and closes
  // the information dialog, so the counter reaches 3.
  for (int i = 0; i < 3; ++i) f.Plus->click();
  EXPECT_EQ(b.lire("STREAM"), "3");
  EXPECT_EQ(f.valeur(), "H+3");
  EXPECT_EQ(f.windowTitle(), QString::fromUtf8("Prédiction des courants à H+3"));
  ASSERT_EQ(b.requetes.size(), 3u);
  EXPECT_EQ(b.requetes[2].code, "15");
  EXPECT_EQ(b.requetes[2].type, "2");
  EXPECT_EQ(fermetures, 3);
  f.moins->click();
  EXPECT_EQ(b.lire("STREAM"), "2");
  f.Plus->click();
  // The window goes to H+2 and back to H+3 before closing; the reset to "0" and the single
  // stream-button call come from close alone.
  f.close();
  EXPECT_EQ(b.lire("STREAM"), "0") << "closing at H+3 goes back to H+0";
  EXPECT_EQ(boutons, 1);
  // On show the window reads STREAM back, so a value written while it was hidden is displayed.
  b.ecrire("STREAM", "5");
  f.show();
  EXPECT_EQ(f.valeur(), "H+5");
  f.HZERO->click();
  EXPECT_EQ(b.lire("STREAM"), "0");
  EXPECT_EQ(f.valeur(), "H+0");
}

}  // namespace
}  // namespace corvel::alvo::vectorielle_fenetres
