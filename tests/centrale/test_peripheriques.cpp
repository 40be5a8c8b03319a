// The devices offered for a slot (stable names first, each with what it
// leads to), what the window says of a slot that is not open, the output
// port's trouble counted instead of dropped, and the end-of-export report.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "centrale/etat_liaisons.hpp"
#include "centrale/mark_export.hpp"
#include "centrale/peripheriques.hpp"
#include "temp_dir.hpp"

namespace corvel::centrale {
namespace {

namespace fs = std::filesystem;

TEST(Peripheriques, StableNamesComeFirstWithTheirTargetsDescriptionAndTheirNodesAreNotRepeated) {
  const std::vector<LienStable> liens = {
      {"/dev/serial/by-id/usb-u-blox_GNSS-if00", "/dev/ttyACM0"},
      {"/dev/serial/by-id/usb-FTDI_FT232R_A1-if00-port0", "/dev/ttyUSB0"},
  };
  const std::vector<PortSysteme> ports = {
      {"/dev/ttyS10", "", ""},
      {"/dev/ttyUSB0", "FT232R USB UART", "FTDI"},
      {"/dev/ttyS2", "", ""},
      {"/dev/ttyACM0", "u-blox GNSS receiver", "u-blox AG"},
      {"/dev/ttyUSB1", "CP2102 USB to UART", "Silicon Labs"},
  };
  const std::vector<Peripherique> attendu = {
      {"/dev/serial/by-id/usb-FTDI_FT232R_A1-if00-port0", "/dev/ttyUSB0", "FT232R USB UART (FTDI)", true},
      {"/dev/serial/by-id/usb-u-blox_GNSS-if00", "/dev/ttyACM0", "u-blox GNSS receiver (u-blox AG)", true},
      {"/dev/ttyUSB1", "/dev/ttyUSB1", "CP2102 USB to UART (Silicon Labs)", false},
      {"/dev/ttyS2", "/dev/ttyS2", "", false},  // natural order: 2 before 10
      {"/dev/ttyS10", "/dev/ttyS10", "", false},
  };
  EXPECT_EQ(fusionner_peripheriques(liens, ports), attendu);
}

TEST(Peripheriques, DescriptionAlreadyNamingItsMakerIsNotRepeatedAndAnUnknownTargetStaysBare) {
  const auto got = fusionner_peripheriques({{"/dev/serial/by-id/x", "/dev/ttyUSB7"}},
                                           {{"/dev/ttyUSB3", "Prolific USB-Serial", "Prolific"}});
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].description, "");
  EXPECT_EQ(got[1].description, "Prolific USB-Serial");
}

TEST(Peripheriques, LabelsShowTheStableNameItsNodeAndDescription) {
  struct Case {
    Peripherique p;
    std::string libelle;
  };
  const Case cases[] = {
      {{"/dev/serial/by-id/usb-FTDI-if00", "/dev/ttyUSB0", "FT232R USB UART", true},
       "usb-FTDI-if00 (/dev/ttyUSB0) : FT232R USB UART"},
      {{"/dev/serial/by-id/usb-FTDI-if00", "/dev/ttyUSB0", "", true}, "usb-FTDI-if00 (/dev/ttyUSB0)"},
      {{"/dev/ttyS0", "/dev/ttyS0", "", false}, "/dev/ttyS0"},
      {{"/dev/ttyUSB1", "/dev/ttyUSB1", "CP2102", false}, "/dev/ttyUSB1 : CP2102"},
  };
  for (const auto& c : cases) EXPECT_EQ(libelle_peripherique(c.p), c.libelle);
}

TEST(Peripheriques, StableLinksAreReadWithTheirTargetsAndDanglingOnesLeftOut) {
  TempDir dir;
  const fs::path noeud = dir.path() / "ttyUSB0";
  std::ofstream(noeud) << "";
  fs::create_directories(dir.path() / "by-id");
  fs::create_symlink(noeud, dir.path() / "by-id/usb-GPS-if00");
  fs::create_symlink(dir.path() / "ttyUSB9", dir.path() / "by-id/usb-parti-if00");  // device gone
  const auto liens = liens_stables(dir.path() / "by-id");
  ASSERT_EQ(liens.size(), 1u);
  EXPECT_EQ(liens[0].chemin, (dir.path() / "by-id/usb-GPS-if00").string());
  EXPECT_EQ(liens[0].cible, fs::canonical(noeud).string());
  EXPECT_TRUE(liens_stables(dir.path() / "absent").empty());
  EXPECT_TRUE(peripherique_present((dir.path() / "by-id/usb-GPS-if00").string()));
  EXPECT_FALSE(peripherique_present((dir.path() / "by-id/usb-parti-if00").string()));
  EXPECT_FALSE(peripherique_present(""));
}

EtatSlot slot_marque() {
  EtatSlot s;
  s.disponible = true;
  s.marque = true;
  return s;
}

TEST(Diagnostic, SaysWhyAMarkedSlotIsNotOpenAndNothingOtherwise) {
  EtatSlot attente = slot_marque();
  attente.attente = true;
  EtatSlot perdu = attente;
  perdu.perte = "Input/output error";
  EtatSlot ouvert = slot_marque();
  ouvert.ouvert = true;
  EtatSlot libre = slot_marque();
  libre.marque = false;
  const EtatPeripherique absent{"/dev/ttyUSB0", false};
  const EtatPeripherique present{"/dev/ttyUSB0", true};
  struct Case {
    const char* nom;
    EtatSlot slot;
    EtatPeripherique peripherique;
    std::string erreur;
    std::string texte;
  };
  const Case cases[] = {
      {"before activation", slot_marque(), absent, "", "Périphérique absent : /dev/ttyUSB0"},
      {"waiting", attente, absent, "", "Périphérique absent : /dev/ttyUSB0 (ouvert dès son retour)"},
      {"lost and gone", perdu, absent, "",
       "Liaison perdue : Input/output error ; Périphérique absent : /dev/ttyUSB0 (ouvert dès son retour)"},
      {"back but refused", attente, present, "Permission denied", "Ouverture impossible : Permission denied"},
      {"no mapping", slot_marque(), {}, "", "Aucun périphérique associé"},
      {"present, not yet activated", slot_marque(), present, "", ""},
      {"open", ouvert, absent, "", ""},
      {"not marked", libre, absent, "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(diagnostic_slot(c.slot, c.peripherique, c.erreur), c.texte) << c.nom;
}

TEST(Sortie, TheOutputPortMustBeChosenMarkedAndOpen) {
  const NomsSlots noms{"COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8", "COM9"};
  Liaisons l;
  for (int n = 1; n <= kSlotCount; ++n) l.set_disponible(n, true);
  l.marquer(2, true);
  l.marquer(3, true);
  l.activer([](int n) { return n == 2 ? Ouverture::ouvert : Ouverture::absent; });
  EXPECT_EQ(obstacle_sortie(noms, l, ""), "Aucun port de sortie choisi");
  EXPECT_EQ(obstacle_sortie(noms, l, "COM1"), "Port de sortie COM1 non activé");
  EXPECT_EQ(obstacle_sortie(noms, l, "COM2"), "");
  EXPECT_EQ(obstacle_sortie(noms, l, "COM3"), "Port de sortie COM3 fermé");
}

TEST(Sortie, UnsentSentencesAreCountedPerCauseAndTheCauseIsNamedOnce) {
  RapportSortie r;
  EXPECT_EQ(r.texte(), "");
  EXPECT_FALSE(r.envoi());
  EXPECT_TRUE(r.echec("Port de sortie COM2 fermé"));
  EXPECT_EQ(r.texte(), "Port de sortie COM2 fermé : 1 phrase non envoyée");
  EXPECT_FALSE(r.echec("Port de sortie COM2 fermé"));
  EXPECT_FALSE(r.echec("Port de sortie COM2 fermé"));
  EXPECT_EQ(r.texte(), "Port de sortie COM2 fermé : 3 phrases non envoyées");
  EXPECT_TRUE(r.echec("Port de sortie COM2 non activé"));  // another cause: counted afresh
  EXPECT_EQ(r.non_envoyees(), 1u);
  EXPECT_TRUE(r.envoi());
  EXPECT_EQ(r.texte(), "");
}

TEST(Export, ReportNamesUnsentMarksAndTheMarksThatCouldNotBeWritten) {
  ExportMarques ex;
  ex.phrases = {"$GPWPL,a", "$GPWPL,b"};
  EXPECT_EQ(bilan_export(ex, 0, ""), "");
  EXPECT_EQ(bilan_export(ex, 2, "Port de sortie COM1 fermé"), "Port de sortie COM1 fermé : 2 marques non envoyées");
  ex.refus = {"X : position absente"};
  EXPECT_EQ(bilan_export(ex, 1, "Aucun port de sortie choisi"),
            "Aucun port de sortie choisi : 1 marque non envoyée\nMarques non exportées :\nX : position absente");
  EXPECT_EQ(bilan_export(ex, 0, ""), "Marques non exportées :\nX : position absente");
}

}  // namespace
}  // namespace corvel::centrale
