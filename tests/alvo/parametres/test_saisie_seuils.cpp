// The alarm thresholds as the skipper types them: one value however it is
// written, kept as the mask's digits that the position cycle reads, and a
// text that cannot be taken never leaves a box ticked.
#include <gtest/gtest.h>

#include <set>

#include "alvo/ownship/actualiser.hpp"
#include "alvo/parametres/saisie_seuils.hpp"

namespace corvel::alvo::parametres {
namespace {

struct CasSeuil {
  Masque m;
  const char* saisi;
  const char* stocke;  // nullptr: refused
  const char* motif;   // part of the reason when refused
};

const CasSeuil kCas[] = {
    {Masque::Distance, "3", "0300", ""},
    {Masque::Distance, "3.0", "0300", ""},
    {Masque::Distance, "3,0", "0300", ""},
    {Masque::Distance, "03.00", "0300", ""},
    {Masque::Distance, " 3 ", "0300", ""},
    {Masque::Distance, "0.5", "0050", ""},
    {Masque::Distance, ",05", "0005", ""},
    {Masque::Distance, "99.99", "9999", ""},
    {Masque::Distance, "0", "0000", ""},
    // Every digit typed without a point, as the masked edit took them.
    {Masque::Distance, "0150", "0150", ""},
    {Masque::Distance, "0003", "0003", ""},
    {Masque::Distance, "", nullptr, "aucune valeur"},
    {Masque::Distance, "   ", nullptr, "aucune valeur"},
    {Masque::Distance, "abc", nullptr, "n'est pas un nombre"},
    {Masque::Distance, "1e9", nullptr, "n'est pas un nombre"},
    {Masque::Distance, "3.0.0", nullptr, "n'est pas un nombre"},
    {Masque::Distance, "3 .0", nullptr, "n'est pas un nombre"},
    {Masque::Distance, "-1", nullptr, "négative"},
    {Masque::Distance, "-0,5", nullptr, "négative"},
    {Masque::Distance, "100", nullptr, "dépasse le maximum (99.99 NM)"},
    {Masque::Distance, "150.0", nullptr, "dépasse le maximum"},
    {Masque::Distance, "1.505", nullptr, "trop de décimales (2 au plus)"},
    {Masque::Sondeur, "3", "003", ""},
    {Masque::Sondeur, "3.0", "003", ""},
    {Masque::Sondeur, "3,0", "003", ""},
    {Masque::Sondeur, "03.00", "003", ""},
    {Masque::Sondeur, "999", "999", ""},
    {Masque::Sondeur, "0.5", nullptr, "un nombre entier de m est attendu"},
    {Masque::Sondeur, "1000", nullptr, "dépasse le maximum (999 m)"},
    {Masque::Sondeur, "-1", nullptr, "négative"},
    {Masque::Sondeur, "1e9", nullptr, "n'est pas un nombre"},
    {Masque::Vitesse, "3", "030", ""},
    {Masque::Vitesse, "3,0", "030", ""},
    {Masque::Vitesse, "03.00", "030", ""},
    {Masque::Vitesse, "12.5", "125", ""},
    {Masque::Vitesse, "125", "125", ""},
    {Masque::Vitesse, "12.55", nullptr, "trop de décimales (1 au plus)"},
    {Masque::Vitesse, "100.0", nullptr, "dépasse le maximum (99.9 nœuds)"},
};

TEST(LireSeuil, OneValueHoweverItIsWrittenAndEveryRefusalSaysWhy) {
  for (const auto& c : kCas) {
    const auto l = lire_seuil(c.saisi, c.m);
    if (c.stocke) {
      ASSERT_TRUE(l.stocke) << "« " << c.saisi << " » : " << l.motif;
      EXPECT_EQ(*l.stocke, c.stocke) << c.saisi;
      EXPECT_TRUE(texte_valide(*l.stocke, c.m)) << c.saisi;
    } else {
      EXPECT_FALSE(l.stocke) << c.saisi << " → " << l.stocke.value_or("");
      EXPECT_NE(l.motif.find(c.motif), std::string::npos) << c.saisi << " → " << l.motif;
    }
  }
}

// What the position cycle makes of the digits kept: a minimum depth typed 3
// in any way raises alarm 6 at 2.9 m and not at 3.1 m.
TEST(LireSeuil, TheCycleReadsTheKeptDigitsAsTheTypedValue) {
  for (const char* saisi : {"3", "3.0", "3,0", "03.00"}) {
    const auto l = lire_seuil(saisi, Masque::Sondeur);
    ASSERT_TRUE(l.stocke) << saisi;
    ownship::SeuilsAlarmes s;
    s.mini_sondeur = {true, *l.stocke};
    const auto armes = seuils_armes(s);
    ownship::t_navire n;
    n.sondeur = 2.9;
    EXPECT_EQ(ownship::alarmes_navire(n, armes), (std::vector<int>{6})) << saisi;
    n.sondeur = 3.1;
    EXPECT_TRUE(ownship::alarmes_navire(n, armes).empty()) << saisi;
  }
  // A speed of 3 knots is 3 knots, not 0.3 or 30.
  ownship::SeuilsAlarmes s;
  s.maxi_vitfond = {true, *lire_seuil("3,0", Masque::Vitesse).stocke};
  ownship::t_navire n;
  n.fond.longueur = 2.9;
  EXPECT_TRUE(ownship::alarmes_navire(n, seuils_armes(s)).empty());
  n.fond.longueur = 3.1;
  EXPECT_EQ(ownship::alarmes_navire(n, seuils_armes(s)), (std::vector<int>{8}));
}

TEST(Saisir, ARefusedTextUnticksTheBoxKeepsTheStoredValueAndNamesTheAlarm) {
  struct Cas {
    Seuil s;
    bool coche;
    const char* saisi;
    bool arme;
    const char* texte;   // what the record keeps
    const char* affiche;
    const char* refus;   // part of the message; "" when none
  };
  const Cas cas[] = {
      {MiniSondeur, true, "3,0", true, "003", "003", ""},
      {MaxiDistanceWp, true, "0.05", true, "0005", "00.05", ""},
      {MaxiDistanceWp, false, "0.05", false, "0005", "00.05", ""},
      {MiniSondeur, true, "abc", false, "010", "abc", "Alarme « Sondeur minimum » désactivée (case décochée) : « abc » n'est pas un nombre."},
      {MaxiDistanceWp, true, "", false, "010", "", "Alarme « Eloignement WP » désactivée (case décochée) : aucune valeur saisie."},
      {MaxiDistanceWp, true, "1e9", false, "010", "1e9", "« Eloignement WP » désactivée"},
      {MaxiSondeur, false, "-1", false, "010", "-1", "Alarme « Sondeur MAXIMUM » non armée : « -1 » : une valeur négative"},
      // Nothing typed in a box not ticked: an unused alarm, nothing to say.
      {MiniVitesseFond, false, "", false, "010", "", ""},
  };
  for (const auto& c : cas) {
    const auto e = saisir(c.s, c.coche, c.saisi, "010");
    EXPECT_EQ(e.seuil.actif, c.arme) << c.saisi;
    EXPECT_EQ(e.seuil.texte, c.texte) << c.saisi;
    EXPECT_EQ(e.affiche, c.affiche) << c.saisi;
    if (*c.refus == '\0') {
      EXPECT_EQ(e.refus, "") << c.saisi;
    } else {
      EXPECT_NE(e.refus.find(c.refus), std::string::npos) << c.saisi << " → " << e.refus;
    }
    // Never a box ticked over an alarm the cycle does not arm.
    if (e.seuil.actif) {
      EXPECT_TRUE(arme(e.seuil, masque(c.s)).actif) << c.saisi;
    }
  }
}

TEST(Relire, AStoredValueTheMaskCannotHoldIsUntickedShownAsItIsAndSaid) {
  const auto bon = relire(MiniDistanceWp, {true, "0150"});
  EXPECT_TRUE(bon.seuil.actif);
  EXPECT_EQ(bon.affiche, "01.50");
  EXPECT_EQ(bon.refus, "");
  // "150.0" read as digits would be 1.50 NM: shown as it is, armed nowhere.
  const auto point = relire(MiniDistanceWp, {true, "150.0"});
  EXPECT_FALSE(point.seuil.actif);
  EXPECT_EQ(point.seuil.texte, "150.0");
  EXPECT_EQ(point.affiche, "150.0");
  EXPECT_NE(point.refus.find("« Proximité des WP » désactivée"), std::string::npos) << point.refus;
  const auto vide = relire(MaxiSondeur, {true, ""});
  EXPECT_FALSE(vide.seuil.actif);
  EXPECT_NE(vide.refus.find("Sondeur MAXIMUM"), std::string::npos);
  EXPECT_EQ(relire(MaxiSondeur, {false, ""}).refus, "");
}

TEST(Resume, ListsOnlyTheArmedAlarmsWithTheirValues) {
  SeuilsFenetre f;
  f.alarme = true;
  EXPECT_EQ(resume(f), "Aucune alarme de seuil n'est armée.");
  f.seuils[MiniSondeur] = {true, "003"};
  f.seuils[MaxiDistanceWp] = {true, "0005"};
  f.seuils[MaxiVitesseFond] = {false, "125"};  // not ticked
  f.seuils[MiniVentApparent] = {true, "1 5"};  // ticked, not valid
  EXPECT_EQ(resume(f), "Alarmes armées :\n  Sondeur minimum 3 m\n  Eloignement WP 0.05 NM");
  f.alarme = false;
  EXPECT_EQ(resume(f), "Alarmes armées :\n  Sondeur minimum 3 m\n  Eloignement WP 0.05 NM\nAlarme sonore coupée.");
}

TEST(NomAlarme, EachThresholdNamesADifferentAlarm) {
  std::set<std::string> noms;
  for (int i = 0; i < NombreSeuils; ++i) noms.insert(nom_alarme(static_cast<Seuil>(i)));
  EXPECT_EQ(noms.size(), static_cast<std::size_t>(NombreSeuils));
  EXPECT_EQ(nom_alarme(MaxiDistanceWp), "Eloignement WP");
  EXPECT_EQ(valeur_lisible("0150", Masque::Distance), "1.50");
  EXPECT_EQ(valeur_lisible("050", Masque::Vitesse), "5.0");
  EXPECT_EQ(valeur_lisible("000", Masque::Sondeur), "0");
}

}  // namespace
}  // namespace corvel::alvo::parametres
