// The window Tf_mult in the test process: its name, caption and stay-on-top
// style, the hiding after start, the replay of "test_gps.txt", the export of
// the marks table, the port picker and the slot settings written to the rows,
// the device of a slot, and what the window says of absent devices and of
// sentences the output port did not take.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>

#include <fstream>
#include <string>
#include <vector>

#include "qt_application.hpp"
#include "harness.hpp"
#include "platform/table.hpp"

namespace corvel::centrale::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new QtApplication<QApplication>);

using Lines = std::vector<std::string>;

template <typename T>
T* child(QWidget& form, const char* name) {
  return form.findChild<T*>(QString::fromLatin1(name));
}

// "nmea.txt" as the window writes it on kEcrireNmea.
Lines nmea(Tf_mult& form, const fs::path& data) {
  form.message({contrats::vers_centrale::kEcrireNmea, 0, 0});
  return split_crlf(read_file(data / "nmea.txt"));
}

TEST(Fenetre, IsTheStayOnTopMultiplexerWindowAndHidesAfterStart) {
  Installation inst;
  Tf_mult form(inst.data());
  EXPECT_EQ(form.objectName(), "Tf_mult");
  EXPECT_EQ(form.windowTitle(), QString::fromUtf8("Multiplexeur NMEA"));
  EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
  form.show();
  EXPECT_TRUE(wait_for([&] { return !form.isVisible(); }, 5000));
  form.message({contrats::vers_centrale::kMontrer, 0, 0});
  EXPECT_TRUE(form.isVisible());
  for (const char* name : {"Quitter1", "Libererlesliaisons1", "CrerfichierNMEA1", "EnvoiWP1",
                           "Voirlafenetredmission1"})
    EXPECT_NE(form.findChild<QAction*>(name), nullptr) << name;
  for (int n = 1; n <= kSlotCount; ++n) {
    EXPECT_NE(child<QPushButton>(form, ("port" + std::to_string(n)).c_str()), nullptr);
    EXPECT_NE(child<QToolButton>(form, ("Image" + std::to_string(n)).c_str()), nullptr);
    EXPECT_NE(child<QToolButton>(form, ("SpeedButton" + std::to_string(n)).c_str()), nullptr);
  }
}

TEST(Fenetre, SimulationFeedsTestGpsLinesUntilTheEndAndAgainWhenRechecked) {
  Installation inst;
  std::ofstream(inst.data() / "test_gps.txt", std::ios::binary) << "$GPGGA,1*00\r\n$GPRMC,2*00\r\n!AIVDM,3*00\r\n";
  Tf_mult form(inst.data());
  auto* simul = child<QCheckBox>(form, "simul");
  ASSERT_NE(simul, nullptr);
  // Reachable without any open port, in the configuration layout.
  EXPECT_TRUE(simul->isVisibleTo(&form));
  simul->click();
  Lines lines;
  ASSERT_TRUE(wait_for([&] {
    lines = nmea(form, inst.data());
    return lines.size() >= 3;
  }));
  EXPECT_EQ(lines, (Lines{"$GPRMC,2*00", "$GPGGA,1*00", "!AIVDM,3*00"}));
  simul->click();  // off
  simul->click();  // on again: from the top
  ASSERT_TRUE(wait_for([&] {
    lines = nmea(form, inst.data());
    return lines.size() >= 6;
  }));
  EXPECT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], "$GPRMC,2*00");
}

TEST(Fenetre, WithoutTestGpsTheSimulationBoxIsHidden) {
  Installation inst;
  Tf_mult form(inst.data());
  EXPECT_TRUE(child<QCheckBox>(form, "simul")->isHidden());
}

TEST(Fenetre, MarkExportSendsOneWplPerMarkAndNamesTheMarksItCannotWrite) {
  Installation inst;
  PtyPair out(inst.folder(), "com1");
  ASSERT_TRUE(out.started());
  inst.map_port("COM1", out.device());
  inst.configuration().set_port(1, ChampPort::Etat, "1");
  {
    auto marks = platform::Table::open_or_create(
        inst.data() / "bd/mark.db",
        platform::TableSchema{{{"Nom_court", platform::FieldType::Text, 20},
                               {"Latitude", platform::FieldType::Float, 0},
                               {"Longitude", platform::FieldType::Float, 0}},
                              {}});
    auto add = [&](const char* name, std::optional<double> lat, double lon) {
      marks.append();
      marks.set_string("Nom_court", name);
      if (lat) marks.set_float("Latitude", *lat);
      marks.set_float("Longitude", lon);
      marks.post();
    };
    add("M1", 47.5, -3.25);
    add("Sans position", std::nullopt, 1.0);
    add("Roc'h,Ruz", -12.0 - 30.0 / 60 - 0.004 / 60, 150.75);
  }
  Tf_mult form(inst.data());
  form.message({contrats::vers_centrale::kActiverPorts, 0, 0});
  form.findChild<QAction*>("EnvoiWP1")->trigger();
  std::string received;
  ASSERT_TRUE(wait_for([&] {
    out.read_into(received);
    return split_crlf(received).size() >= 2 && received.ends_with("\r\n");
  }));
  EXPECT_EQ(split_crlf(received),
            (Lines{"$GPWPL,4730.000,N,00315.000,W,M1*22", "$GPWPL,1230.000,S,15045.000,E,Roc'h_Ruz*40"}));
  bool reported = false;
  for (auto* box : QApplication::topLevelWidgets())
    if (auto* m = qobject_cast<QMessageBox*>(box); m && m->text().contains("Sans position")) reported = true;
  EXPECT_TRUE(reported);
  EXPECT_TRUE(form.findChild<QAction*>("EnvoiWP1")->isEnabled());
}

TEST(Fenetre, MissingMarksTableIsReportedNotCreated) {
  Installation inst;
  Tf_mult form(inst.data());
  form.findChild<QAction*>("EnvoiWP1")->trigger();
  bool reported = false;
  for (auto* box : QApplication::topLevelWidgets())
    if (auto* m = qobject_cast<QMessageBox*>(box); m && m->text().startsWith("Exportation impossible")) reported = true;
  EXPECT_TRUE(reported);
  EXPECT_FALSE(fs::exists(inst.data() / "bd/mark.db"));
}

TEST(Fenetre, PortPickerRenamesTheFollowingSlotsAndWritesEveryRow) {
  Installation inst;
  Tf_mult form(inst.data());
  form.show();
  ASSERT_TRUE(wait_for([&] { return !form.isVisible(); }, 5000));
  form.message({contrats::vers_centrale::kMontrer, 0, 0});
  child<QPushButton>(form, "port3")->click();
  auto* picker = child<QComboBox>(form, "ComboBox3");
  ASSERT_TRUE(picker->isVisible());
  EXPECT_EQ(picker->itemText(0), "COM3");
  emit picker->textActivated("COM29");
  EXPECT_FALSE(picker->isVisible());
  EXPECT_EQ(child<QPushButton>(form, "port4")->text(), "COM30");
  EXPECT_EQ(child<QPushButton>(form, "port5")->text(), "COM");
  EXPECT_FALSE(child<QPushButton>(form, "port5")->isEnabled());
  EXPECT_EQ(child<QComboBox>(form, "ComboBox1")->count(), 4);
  Configuration rows = inst.configuration();
  EXPECT_EQ(rows.port(3).port, "COM29");
  EXPECT_EQ(rows.port(4).port, "COM30");
  EXPECT_EQ(rows.port(9).port, "COM");
}

TEST(Fenetre, MarkingASlotAndItsSettingsAreWrittenToItsRow) {
  Installation inst;
  Tf_mult form(inst.data());
  child<QToolButton>(form, "Image2")->click();
  EXPECT_EQ(inst.configuration().port(2).etat, "1");
  EXPECT_EQ(child<QToolButton>(form, "SpeedButton2")->property("tag").toInt(), 1);
  emit child<QComboBox>(form, "ComComboBox1")->textActivated("38400");
  emit child<QComboBox>(form, "ComComboBox3")->textActivated("Even");
  EXPECT_EQ(inst.configuration().port(2).vitesse, "38400");
  EXPECT_EQ(inst.configuration().port(2).parite, "Even");
  emit child<QLineEdit>(form, "DBEdit10")->textEdited("!");
  EXPECT_EQ(inst.configuration().port(2).start, "!");
  child<QToolButton>(form, "Image2")->click();
  EXPECT_EQ(inst.configuration().port(2).etat, "0");
  EXPECT_EQ(inst.configuration().port(1).vitesse, "4800");
  EXPECT_EQ(inst.configuration().port(1).start, "$");
  emit child<QComboBox>(form, "ComboBox2")->textActivated("COM3");
  EXPECT_EQ(inst.configuration().mult().port, "COM3");
}

bool message_box_containing(const QString& text) {
  for (auto* w : QApplication::topLevelWidgets())
    if (auto* m = qobject_cast<QMessageBox*>(w); m && m->text().contains(text)) return true;
  return false;
}

TEST(Fenetre, AbsentDeviceIsShownOnItsSlotKeepsTheMarkAndIsOpenedWhenItAppears) {
  Installation inst;
  PtyPair gps(inst.folder(), "gps", false);
  inst.map_port("COM1", gps.device());
  inst.configuration().set_port(1, ChampPort::Etat, "1");
  Tf_mult form(inst.data());
  auto* label = child<QPushButton>(form, "port1");
  auto* etat = child<QLabel>(form, "EtatLiaisons");
  ASSERT_NE(etat, nullptr);
  const QString absent = QString::fromStdString("Périphérique absent : " + gps.device());
  EXPECT_EQ(label->toolTip(), absent);
  EXPECT_TRUE(wait_for([&] { return etat->text().contains("COM1 : " + absent); })) << etat->text().toStdString();

  form.message({contrats::vers_centrale::kActiverPorts, 0, 0});
  EXPECT_TRUE(child<QToolButton>(form, "Image1")->isChecked());
  EXPECT_EQ(inst.configuration().port(1).etat, "1");
  EXPECT_EQ(label->toolTip(), absent + QString::fromUtf8(" (ouvert dès son retour)"));

  ASSERT_TRUE(gps.start());
  ASSERT_TRUE(wait_for([&] { return label->toolTip().isEmpty(); })) << label->toolTip().toStdString();
  EXPECT_TRUE(wait_for([&] { return etat->text().isEmpty(); })) << etat->text().toStdString();
  Lines lines;
  int k = 0;
  EXPECT_TRUE(wait_for([&] {
    gps.write("$GPGGA," + std::to_string(++k) + "*00\r\n");
    lines = nmea(form, inst.data());
    return !lines.empty();
  }));
}

TEST(Fenetre, SlotWithoutMappingSaysSoAndADeviceTypedOrChosenBecomesItsMapping) {
  Installation inst;
  inst.configuration().set_port(2, ChampPort::Etat, "1");
  Tf_mult form(inst.data());
  EXPECT_EQ(child<QPushButton>(form, "port2")->toolTip(), QString::fromUtf8("Aucun périphérique associé"));

  auto* choix_slot = child<QComboBox>(form, "ComboBox1");
  choix_slot->setCurrentIndex(choix_slot->findText("COM2"));
  emit choix_slot->activated(choix_slot->currentIndex());
  auto* edit = child<QLineEdit>(form, "EditPeripherique");
  auto* liste = child<QComboBox>(form, "ComboBoxPeripherique");
  ASSERT_NE(edit, nullptr);
  ASSERT_NE(liste, nullptr);
  EXPECT_TRUE(edit->text().isEmpty());

  const std::string chemin = (inst.folder() / "ttyGPS").string();
  edit->setText(QString::fromStdString(chemin));
  emit edit->editingFinished();
  platform::Registry registry(inst.folder() / "config" / "registry.db");
  EXPECT_EQ(platform::look_up_com_port(registry, "COM2").device, chemin);
  EXPECT_EQ(child<QPushButton>(form, "port2")->toolTip(),
            QString::fromStdString("Périphérique absent : " + chemin));
  // The list holds the slot's choice even while its device is absent, and
  // a way back to no device.
  const int choisi = liste->findData(QString::fromStdString(chemin));
  ASSERT_GE(choisi, 0);
  EXPECT_EQ(liste->currentIndex(), choisi);
  EXPECT_EQ(liste->itemText(choisi), QString::fromStdString(chemin + " (absent)"));
  const int aucun = liste->findText(QString::fromUtf8("Aucun périphérique"));
  ASSERT_GE(aucun, 0);
  liste->setCurrentIndex(aucun);
  emit liste->activated(aucun);
  EXPECT_FALSE(platform::look_up_com_port(registry, "COM2").device.has_value());
  EXPECT_TRUE(edit->text().isEmpty());
  // COM1 kept its own mapping (none) and the slots are told apart.
  EXPECT_FALSE(platform::look_up_com_port(registry, "COM1").device.has_value());
}

TEST(Fenetre, ReemissionToAnOutputPortThatIsNotOpenIsShownWithTheCountOfLostSentences) {
  Installation inst;
  std::ofstream(inst.data() / "test_gps.txt", std::ios::binary) << "$GPGGA,1*00\r\n$GPRMC,2*00\r\n";
  inst.configuration().set_mult(ChampMult::Port, "COM1");  // COM1 is not marked
  Tf_mult form(inst.data());
  child<QCheckBox>(form, "Reemission")->click();
  child<QCheckBox>(form, "simul")->click();
  auto* etat = child<QLabel>(form, "EtatLiaisons");
  EXPECT_TRUE(wait_for([&] {
    return etat->text() == QString::fromUtf8("Port de sortie COM1 non activé : 2 phrases non envoyées");
  })) << etat->text().toStdString();
}

TEST(Fenetre, MarkExportToAnOutputPortThatIsNotOpenSaysHowManyMarksDidNotGo) {
  Installation inst;
  {
    auto marks = platform::Table::open_or_create(
        inst.data() / "bd/mark.db",
        platform::TableSchema{{{"Nom_court", platform::FieldType::Text, 20},
                               {"Latitude", platform::FieldType::Float, 0},
                               {"Longitude", platform::FieldType::Float, 0}},
                              {}});
    marks.append();
    marks.set_string("Nom_court", "M1");
    marks.set_float("Latitude", 47.5);
    marks.set_float("Longitude", -3.25);
    marks.post();
  }
  inst.configuration().set_port(1, ChampPort::Etat, "1");  // marked, but never activated
  Tf_mult form(inst.data());
  form.findChild<QAction*>("EnvoiWP1")->trigger();
  EXPECT_TRUE(message_box_containing(QString::fromUtf8("Port de sortie COM1 fermé : 1 marque non envoyée")));
}

}  // namespace
}  // namespace corvel::centrale::test
