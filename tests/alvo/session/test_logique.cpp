// Start tokens, settings with their defaults and bounds, sponsor.ini, the
// ship record, the deviation lights and the files prepared at start.
#include <gtest/gtest.h>

#include <fstream>

#include "temp_dir.hpp"
#include "alvo/noyau/compas.hpp"
#include "alvo/session/demarrage.hpp"
#include "alvo/session/installation.hpp"
#include "alvo/session/mobile.hpp"
#include "alvo/session/reglages.hpp"
#include "platform/ini_file.hpp"
#include "platform/paths.hpp"
#include "platform/registry.hpp"

namespace corvel::alvo::session {
namespace {

// Each case feeds mode_depart an argc/argv pair. Only the exact second argument "71402563"
// (Normal) or "71402564" (Flotte) gives a mode, and arguments after it are ignored. A missing,
// empty, different or space-prefixed token gives nullopt, so the match is exact with no trimming.
TEST(Demarrage, OnlyTheTwoTokensStartTheProgram) {
  struct Cas { std::vector<const char*> args; std::optional<Mode> attendu; };
  const Cas cas[] = {{{"alvo_exe", "71402563"}, Mode::Normal},
                     {{"alvo_exe", "71402563", "1"}, Mode::Normal},
                     {{"alvo_exe", "71402564"}, Mode::Flotte},
                     {{"alvo_exe"}, std::nullopt},
                     {{"alvo_exe", "71402565"}, std::nullopt},
                     {{"alvo_exe", " 71402563"}, std::nullopt},
                     {{"alvo_exe", ""}, std::nullopt}};
  // The argument count is streamed into the failure message so that failing cases can be told
  // apart.
  for (const auto& c : cas)
    EXPECT_EQ(mode_depart(static_cast<int>(c.args.size()), c.args.data()), c.attendu) << c.args.size();
  // commande_repetiteurs returns a C string, so EXPECT_STREQ compares contents. The two modes
  // differ only in the trailing number, and the double space is part of the expected text.
  EXPECT_STREQ(commande_repetiteurs(Mode::Flotte), "repetiteurs.exe  5207717");
  EXPECT_STREQ(commande_repetiteurs(Mode::Normal), "repetiteurs.exe  5207716");
}

// Each test gets a fresh temporary directory holding its own registry database, so the defaults
// test sees an empty registry.
class Reglages : public ::testing::Test {
 protected:
  TempDir dir_;
  // registre_ is declared after dir_, so dir_ is built first and its path exists when the registry
  // is opened; swapping the two members would break this.
  platform::Registry registre_{dir_.path() / "registry.db"};
  // Writes an integer under the same key and section that lire_reglages reads from.
  void ecrire(const char* nom, int v) { registre_.write_integer(platform::kKeyCorvel, platform::kSectionAlvo, nom, v); }
};

// With nothing written, lire_reglages returns built-in defaults. deltreleves is a text using a
// comma decimal separator, and remonte_lu stays false here but becomes true once settings have
// been written.
TEST_F(Reglages, DefaultsWhenTheRegistryIsEmpty) {
  const auto r = lire_reglages(registre_, Mode::Normal);
  EXPECT_EQ(r.marge_bas, 24);
  EXPECT_EQ(r.freq_journal, 15);
  EXPECT_EQ(r.longueur_trace, 500);
  EXPECT_TRUE(r.echelle);
  EXPECT_FALSE(r.gps1);
  EXPECT_EQ(r.deltreleves, "0,50");
  EXPECT_EQ(r.toploupe, 150);
  EXPECT_FALSE(r.remonte_lu);
}

TEST_F(Reglages, OutOfRangeValuesAreBroughtBack) {
  // The member pointer champ lets one table of cases check different int fields of
  // ReglagesRegistre.
  struct Cas { const char* nom; int ecrit; int ReglagesRegistre::*champ; int attendu; };
  // longueur_trace is clamped into 1..1500 (3000 gives 1500, -4 gives 1). A zero or negative
  // toploupe, leftloupe, widthloupe or freq_journal falls back to its default rather than to a
  // bound, and a valid 12 is kept.
  const Cas cas[] = {{"longueur_trace", 3000, &ReglagesRegistre::longueur_trace, 1500},
                     {"longueur_trace", 1500, &ReglagesRegistre::longueur_trace, 1500},
                     {"longueur_trace", -4, &ReglagesRegistre::longueur_trace, 1},
                     {"toploupe", 0, &ReglagesRegistre::toploupe, 150},
                     {"leftloupe", -3, &ReglagesRegistre::leftloupe, 50},
                     {"widthloupe", 0, &ReglagesRegistre::widthloupe, 250},
                     {"freq_journal", 0, &ReglagesRegistre::freq_journal, 15},
                     {"toploupe", 12, &ReglagesRegistre::toploupe, 12}};
  for (const auto& c : cas) {
    // All cases write into the same registry one after another, so each read also sees earlier
    // writes; each case checks only its own field.
    ecrire(c.nom, c.ecrit);
    EXPECT_EQ(lire_reglages(registre_, Mode::Normal).*c.champ, c.attendu) << c.nom << " " << c.ecrit;
  }
}

// Fleet mode forces gps1 off even when the registry has it on.
TEST_F(Reglages, GpsIsNeverOnInFleetMode) {
  ecrire("gps1", 1);
  EXPECT_TRUE(lire_reglages(registre_, Mode::Normal).gps1);
  EXPECT_FALSE(lire_reglages(registre_, Mode::Flotte).gps1);
}

// Fields set on a default-constructed ReglagesRegistre, including the string vissat and a bool,
// come back unchanged after ecrire_reglages. remonte_lu is true once the settings exist in the
// registry.
TEST_F(Reglages, SettingsWrittenAtCloseReadBackTheSame) {
  ReglagesRegistre r;
  r.longueur_trace = 800;
  r.vissat = "1";
  r.fron1 = false;
  ecrire_reglages(registre_, r);
  const auto lu = lire_reglages(registre_, Mode::Normal);
  EXPECT_EQ(lu.longueur_trace, 800);
  EXPECT_EQ(lu.vissat, "1");
  EXPECT_FALSE(lu.fron1);
  EXPECT_TRUE(lu.remonte_lu);
}

// Without sponsor.ini, lire_sponsor reports the file absent and derives the position from the
// screen width (1280 gives 610). The captions per mode use a default name, and the ship name
// defaults to "Sans nom".
TEST(Sponsor, MissingFileGivesDefaultsAndIsCreatedAtClose) {
  TempDir dir;
  auto s = lire_sponsor(dir.path(), 1280);
  EXPECT_FALSE(s.present);
  EXPECT_EQ(s.position, 610);
  EXPECT_EQ(legende(s, Mode::Normal), "alvo_v10 TRACEUR");
  EXPECT_EQ(legende(s, Mode::Flotte), "alvo_v10 POSTE DE CONTROLE");
  EXPECT_EQ(nom_navire_sponsor(dir.path()), "Sans nom");
  // Reading alone must not create the file; only ecrire_sponsor_fermeture does.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "sponsor.ini"));
  s.pilote = 1;
  // Writing at close stores the derived position under [Sponsor] and pilote under [Configuration].
  ecrire_sponsor_fermeture(dir.path(), s);
  platform::IniFile ini(dir.path() / "sponsor.ini");
  EXPECT_EQ(ini.read_integer("Sponsor", "Position", 0), 610);
  EXPECT_EQ(ini.read_integer("Configuration", "Pilote", 0), 1);
}

// With a file present, Caption replaces the default name before the mode suffix, Position and
// Ports come from [Sponsor], and the ship name comes from nom in [Journal].
TEST(Sponsor, ExistingFileGivesCaptionAndGetsTheReadingsPath) {
  TempDir dir;
  dir.write("sponsor.ini", "[Sponsor]\nCaption=Mon bord\nPosition=300\nPorts=ports.pdf\n[Journal]\nnom=Alcyone\n");
  const auto s = lire_sponsor(dir.path(), 1280);
  EXPECT_TRUE(s.present);
  EXPECT_EQ(legende(s, Mode::Normal), "Mon bord TRACEUR");
  EXPECT_EQ(s.position, 300);
  EXPECT_EQ(s.ports, "ports.pdf");
  EXPECT_EQ(nom_navire_sponsor(dir.path()), "Alcyone");
  // Reading also writes back into [Journal] Releves the path of bd/Releves.db under the given
  // directory.
  EXPECT_EQ(platform::IniFile(dir.path() / "sponsor.ini").read_string("Journal", "Releves", ""),
            (dir.path() / "bd" / "Releves.db").string());
}

// On an empty directory lire_mobile creates the record with the default name. The fields written
// by ecrire_mobile and the name written afterwards by ecrire_nom_mobile must both read back, so
// the name write must not undo the alarm fields.
TEST(Mobile, MissingRecordIsCreatedAndAlarmFieldsRoundTrip) {
  TempDir dir;
  auto f = lire_mobile(dir.path());
  EXPECT_EQ(f.nom_court, "Sans nom");
  f.derniere = {47.5, -3.5};
  f.seuils.maxi_vent = {true, "250"};
  f.alarme = true;
  ecrire_mobile(dir.path(), f);
  ecrire_nom_mobile(dir.path(), "Alcyone");
  const auto lu = lire_mobile(dir.path());
  EXPECT_EQ(lu.nom_court, "Alcyone");
  EXPECT_DOUBLE_EQ(lu.derniere.longitude, -3.5);
  EXPECT_TRUE(lu.seuils.maxi_vent.actif);
  EXPECT_EQ(lu.seuils.maxi_vent.texte, "250");
  EXPECT_TRUE(lu.alarme);
}

// A file that is not a table makes lire_mobile throw TableError. The check that follows proves the
// file content was left as it was instead of being replaced by a fresh record.
TEST(Mobile, CorruptFileRaisesInsteadOfBeingOverwritten) {
  TempDir dir;
  std::filesystem::create_directories(dir.path() / "bd");
  dir.write("bd/mobile.db", "ceci n'est pas une table");
  EXPECT_THROW(lire_mobile(dir.path()), platform::TableError);
  std::ifstream in(dir.path() / "bd" / "mobile.db");
  std::string contenu;
  std::getline(in, contenu);
  EXPECT_EQ(contenu, "ceci n'est pas une table");
}

// compas gives ecart as the heading minus the bearing. A positive ecart lights port lights and a
// negative one lights starboard lights, taken from the front of each list. The cases fit one light
// per two degrees rounded up, capped at ten: 1 gives 1, 3 gives 2, 18 gives 9, and 19 or more
// gives all ten.
TEST(Compas, LightsFollowTheDeviationTable) {
  struct Cas { double relevement, cap; int ecart; std::vector<std::string> allumes; };
  const auto& t = feux_tribord();
  const auto& b = feux_babord();
  const Cas cas[] = {
      {100, 100, 0, {}},
      {101, 100, -1, {t[0]}},                           // +1 degree to starboard
      {103, 100, -3, {t[0], t[1]}},
      {75, 100, 25, std::vector<std::string>(b.begin(), b.end())},  // -25: all ten port lights
      {99, 100, 1, {b[0]}},
      {140, 100, -40, std::vector<std::string>(t.begin(), t.end())},
      {100, 119, 19, std::vector<std::string>(b.begin(), b.end())},
      {100, 118, 18, std::vector<std::string>(b.begin(), b.begin() + 9)}};
  for (const auto& c : cas) {
    const auto r = compas(c.relevement, c.cap);
    EXPECT_EQ(r.ecart, c.ecart) << c.relevement << " " << c.cap;
    EXPECT_EQ(r.allumes, c.allumes) << c.relevement << " " << c.cap;
  }
  // The names pin the order of each list: starboard runs from Image15 to Image9, port from Image29
  // to Image20.
  EXPECT_EQ(t.front(), "Image15");
  EXPECT_EQ(t.back(), "Image9");
  EXPECT_EQ(b.front(), "Image29");
  EXPECT_EQ(b.back(), "Image20");
}

// supprimer_marqueurs deletes the four .val markers, including a non-ASCII file name, and
// nmea.txt, but leaves other files in bd such as garde.db.
TEST(Installation, MarkersOfTheLastSessionAreDeleted) {
  TempDir dir;
  std::filesystem::create_directories(dir.path() / "bd");
  for (const char* f : {"bd/journal.val", "bd/boîtier.val", "bd/historique.val", "bd/serveur.val", "nmea.txt", "bd/garde.db"})
    dir.write(f, "x");
  supprimer_marqueurs(dir.path());
  for (const char* f : {"bd/journal.val", "bd/boîtier.val", "bd/historique.val", "bd/serveur.val", "nmea.txt"})
    EXPECT_FALSE(std::filesystem::exists(dir.path() / f)) << f;
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "bd/garde.db"));
}

// preparer_dossier_commun copies the templates from donnees/temp into commun and returns how many
// it copied, here 2. The source folder analyse/archives lands as analyse/archive, and it is looked
// up through resolve_path with a capitalised Analyse. Once valpolold.db exists in commun, it
// copies nothing and returns 0.
TEST(Installation, TemplatesAreCopiedUntilThePolarAnalysisHasRun) {
  TempDir dir;
  const auto donnees = dir.path() / "donnees";
  const auto commun = dir.path() / "commun";
  std::filesystem::create_directories(donnees / "temp" / "analyse" / "archives");
  std::ofstream(donnees / "temp" / "valpol.db") << "v1";
  std::ofstream(donnees / "temp" / "analyse" / "archives" / "Navire") << "n";
  EXPECT_EQ(preparer_dossier_commun(commun, donnees), 2);
  EXPECT_TRUE(std::filesystem::is_directory(commun / "analyse" / "archive"));
  EXPECT_TRUE(std::filesystem::exists(commun / "valpol.db"));
  EXPECT_TRUE(std::filesystem::exists(platform::resolve_path(commun, "Analyse/archive/Navire")));
  std::ofstream(commun / "valpolold.db") << "x";
  EXPECT_EQ(preparer_dossier_commun(commun, donnees), 0);
}

// pack_en_attente reads the folders listed under [Repertoires] in alvobase.ini and reports Manche,
// whose folder still holds cartes.ini, with a command running packsetup.exe. After cartes.ini is
// removed, nothing is pending.
TEST(Installation, APackWhoseFolderStillHoldsCartesIniIsPending) {
  TempDir dir;
  std::filesystem::create_directories(dir.path() / "Manche");
  std::filesystem::create_directories(dir.path() / "Corse");
  dir.write("Manche/cartes.ini", "");
  dir.write("alvobase.ini", "[Repertoires]\nManche=" + (dir.path() / "Manche").string() +
                                "\nCorse=" + (dir.path() / "Corse").string() + "\n");
  const auto p = pack_en_attente(dir.path());
  ASSERT_TRUE(p);
  EXPECT_EQ(p->dossier, dir.path() / "Manche");
  EXPECT_NE(p->commande.find("packsetup.exe"), std::string::npos);
  std::filesystem::remove(dir.path() / "Manche" / "cartes.ini");
  EXPECT_FALSE(pack_en_attente(dir.path()));
}

}  // namespace
}  // namespace corvel::alvo::session
