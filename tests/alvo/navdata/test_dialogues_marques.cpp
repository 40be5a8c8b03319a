// The mark dialogs driven as a user does (offscreen): what they show, what
// their buttons do and what lands in "mark.db".
#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <filesystem>
#include <fstream>

#include "../../support/qt_application.hpp"
#include "../../support/temp_dir.hpp"
#include "alvo/navdata/ui/fenetres_marques.hpp"
#include "platform/table.hpp"
#include "shared/conversion.hpp"

namespace corvel::alvo::navdata::ui {
namespace {

// Registered before any test runs, so a QApplication exists before any widget is made.
const auto* const kApp = ::testing::AddGlobalTestEnvironment(new QtApplication<QApplication>);

// The program around the dialogs, recorded.
class DialoguesTest : public ::testing::Test {
 protected:
  // Each test gets an icon folder with three small files whose contents start with "BM". Every
  // service the dialogs call is replaced by a lambda that records the call in a field below.
  DialoguesTest() {
    std::filesystem::create_directories(dir_.path() / "icon");
    for (const char* f : {"rouge.bmp", "mark1.bmp", "Postit.bmp"}) std::ofstream(dir_.path() / "icon" / f) << "BM";
    s_.marques = &marques_;
    s_.afficher_calque = [this](int c) { calques_.push_back(c); };
    s_.redessiner = [this] { ++redessins_; };
    s_.centrer = [this](const shared::t_position& p) { centre_ = p; };
    s_.activer_wp = [this](const std::string& n) {
      // Only existing marks can become the active waypoint, so a dialog that activates an unknown
      // name gets false back.
      if (!marques_.exist_marque(n)) return false;
      wp_ = n;
      return true;
    };
    s_.wp_actif = [this] { return wp_; };
    s_.route_affichee = [this] { return route_; };
    // rfind with a start of 0 is a prefix test: any name beginning with "ARPA" counts as a radar
    // target.
    s_.est_cible_radar = [](const std::string& n) { return n.rfind("ARPA", 0) == 0; };
    s_.ouvrir_cible_radar = [this](const std::string& n) { cible_ = n; };
    s_.gsm_present = [this] { return gsm_; };
    s_.envoyer_gsm = [this](int n) {
      envois_.push_back(n);
      return true;
    };
    s_.ouvrir_document = [this](const QUrl& u) {
      documents_.push_back(u);
      return true;
    };
    // Returns whatever choix_ holds. An empty choix_ stands for a chooser the user cancelled.
    s_.choisir_fichier = [this](QWidget*, const QString&, const QString&, const QString&) { return choix_; };
    s_.informer = [this](int n) { messages_.push_back(n); };
  }

  // keyClicks sends real key events, so the line edit emits textEdited as it does for a user.
  // setText alone would not emit it.
  void tape(QLineEdit* e, const QString& t) {
    e->clear();
    QTest::keyClicks(e, t);
  }
  void clic(QPushButton* b) {
    // Fails when the button is hidden or disabled, so a test cannot click a button the user could
    // not reach.
    ASSERT_TRUE(b->isVisible() && b->isEnabled()) << b->objectName().toStdString();
    QTest::mouseClick(b, Qt::LeftButton);
  }

  TempDir dir_;
  // Declared after dir_, so the folder exists when Marques is built from its path.
  Marques marques_{dir_.path()};
  ServicesMarques s_;
  std::vector<int> calques_, messages_, envois_;
  int redessins_ = 0;
  std::optional<shared::t_position> centre_;
  std::string wp_, cible_;
  std::vector<std::string> route_;
  bool gsm_ = false;
  std::vector<QUrl> documents_;
  QString choix_;
};

TEST_F(DialoguesTest, CreationOfAMarkShowsItsInstructionsListsAndStoresWhatWasTyped) {
  marques_.ecrire_marque("M1", "i", -1, 1, {1, 1}, "");
  marques_.ecrire_marque("M2", "i", -1, 1, {1, 1}, "");
  marques_.defauts().calque = 3;
  // With the layer default 3, the combo starts at index 2. Sorted without case, the icons are
  // mark1, Postit, rouge, so position 3 selects rouge.
  marques_.defauts().position_icone = 3;  // name order without case: mark1, Postit, rouge
  FenetresMarques f(s_);
  f.ouvrir_creation(Genre::Marque, {10, 10}, {});
  auto& c = f.creation();
  EXPECT_EQ(c.windowTitle(), QString::fromUtf8("Création de marques de navigation"));
  EXPECT_EQ(c.size(), QSize(432, 342));
  const char* lignes[] = {"1: Cliquez à l'emplacement de la marque",
                          "2: Donnez un nom et des informations sur la marque",
                          "3: Indiquez le calque contenant la marque",
                          "4: Sélectionnez une icone pour representer la marque", "5: Validez par le bouton <Valider>"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(c.Instructions[i]->text(), QString::fromUtf8(lignes[i]));
  ASSERT_EQ(c.Calques->count(), 10);
  EXPECT_EQ(c.Calques->itemText(0), "Calque 1");
  EXPECT_EQ(c.Calques->itemText(7), QString::fromUtf8("Relevés AIS/Arpa"));
  EXPECT_EQ(c.Calques->itemText(9), "Marques de route");
  EXPECT_EQ(c.Calques->currentIndex(), 2);
  ASSERT_EQ(c.Liste_icones->count(), 3);
  EXPECT_EQ(c.Liste_icones->currentItem()->text(), "rouge.bmp");
  // M1 and M2 exist, so the proposed name is M3.
  EXPECT_EQ(c.Nom_court->text(), "M3");
  // The marks do not take the given position: the user clicks or types it.
  EXPECT_TRUE(c.Position.Edit_lat_deg->text().isEmpty());

  tape(c.Nom_court, "Bouee");
  tape(c.Position.Edit_lat_deg, "47");
  tape(c.Position.Edit_lat_min, "30");
  tape(c.Position.Edit_lat_hem, "N");
  // 47° plus 30' gives 47 + 30/60 = 47.5, shown with a comma.
  EXPECT_EQ(c.Latitude->text(), "  47,5000000");
  tape(c.Position.Edit_long_deg, "3");
  // Minutes typed with a point are read, and a lower-case "w" makes the longitude negative: -(3 +
  // 15.5/60).
  tape(c.Position.Edit_long_min, "15.5");
  tape(c.Position.Edit_long_hem, "w");
  c.Calques->setCurrentIndex(4);
  c.Liste_icones->setCurrentRow(0);
  clic(c.Valider);
  EXPECT_FALSE(c.isVisible());
  const auto m = marques_.lire("Bouee");
  ASSERT_TRUE(m);
  EXPECT_DOUBLE_EQ(m->position.latitude, 47.5);
  EXPECT_NEAR(m->position.longitude, -(3 + 15.5 / 60), 1e-12);
  // Combo index 4 stores layer 5. Row 0 of the icon list is mark1.bmp, which is stored as its full
  // path in the icon folder.
  EXPECT_EQ(m->calque, 5);
  EXPECT_EQ(m->icone, (dir_.path() / "icon" / "mark1.bmp").string());
  EXPECT_EQ(calques_, std::vector<int>{5});
  EXPECT_GE(redessins_, 1);
  // Remembered for the next mark.
  EXPECT_EQ(marques_.defauts().calque, 5);
  // The icon position remembered is 1-based, so row 0 is stored as 1.
  EXPECT_EQ(marques_.defauts().position_icone, 1);
  EXPECT_EQ(marques_.defauts().icone, m->icone);
}

TEST_F(DialoguesTest, CreationRefusesAnExistingNameAndAPositionThatCannotBeRead) {
  marques_.ecrire_marque("M1", "i", -1, 1, {1, 1}, "avant");
  FenetresMarques f(s_);
  f.ouvrir_creation(Genre::Marque, {}, {});
  auto& c = f.creation();
  // Without a position the dialog stays open and nothing is written.
  clic(c.Valider);  // no position yet
  EXPECT_TRUE(c.isVisible());
  // A chart click fills the fields. -3.5 is shown as 3°30' with hemisphere W.
  f.capture_coordonnees({47.25, -3.5});
  EXPECT_EQ(c.Latitude->text(), "  47,25000");
  EXPECT_EQ(c.Longitude->text(), "  -3,50000");
  EXPECT_EQ(c.Position.Edit_long_hem->text(), "W");
  // A value typed over the clicked one that cannot be read is not replaced
  // by the old one.
  tape(c.Position.Edit_lat_deg, "81");
  EXPECT_TRUE(c.Latitude->text().isEmpty());
  clic(c.Valider);
  EXPECT_TRUE(c.isVisible());
  EXPECT_FALSE(marques_.exist_marque("M2"));
  tape(c.Position.Edit_lat_deg, "47");
  tape(c.Nom_court, "M1");
  clic(c.Valider);
  // The existing name is refused with message 20, and the stored M1 keeps its information text.
  EXPECT_EQ(messages_, std::vector<int>{20});
  EXPECT_EQ(marques_.lire("M1")->informations, "avant");
  EXPECT_TRUE(c.isVisible());
}

TEST_F(DialoguesTest, APostItOpensSmallAtTheClickWithItsPositionIconAndLayer) {
  FenetresMarques f(s_);
  // A post-it opens at the given screen point with its own smaller size. It takes the given
  // position, is named P1 and hides the instructions.
  f.ouvrir_creation(Genre::PostIt, {47.7, -3.36}, {120, 80});
  auto& c = f.creation();
  EXPECT_EQ(c.size(), QSize(279, 190));
  EXPECT_EQ(c.pos(), QPoint(120, 80));
  EXPECT_EQ(c.Nom_court->text(), "P1");
  EXPECT_FALSE(c.Instructions[0]->isVisible());
  // A chart click does not move a post-it.
  f.capture_coordonnees({1, 1});
  QTest::keyClicks(c.Informations, "Bouee a changer");
  clic(c.Valider);
  const auto m = marques_.lire("P1");
  ASSERT_TRUE(m);
  EXPECT_DOUBLE_EQ(m->position.latitude, 47.7);
  // The post-it goes to layer 7 with the Postit.bmp icon, whatever the defaults are.
  EXPECT_EQ(m->calque, 7);
  EXPECT_EQ(m->icone, (dir_.path() / "icon" / "Postit.bmp").string());
  EXPECT_EQ(m->informations, "Bouee a changer");
}

class BaseTest : public DialoguesTest {
 protected:
  // Three marks on layers 1, 2 and 3, in key order A, B, C.
  void SetUp() override {
    marques_.ecrire_marque("A", "i", -1, 1, {47.5, -3.25}, "");
    marques_.ecrire_marque("B", "i", -1, 2, {46, -2}, "");
    marques_.ecrire_marque("C", "i", -1, 3, {45, -1}, "");
  }
  // Adds a row of route R1 holding the mark to routes.db. open_or_create lets several calls add to
  // one table.
  void route(const std::string& mark) {
    platform::TableSchema s{{{"nom", platform::FieldType::Text, 20}, {"nom_court", platform::FieldType::Text, 20}}, {}};
    auto t = platform::Table::open_or_create(dir_.path() / "bd" / "routes.db", s);
    t.append();
    t.set_string("nom", "R1");
    t.set_string("nom_court", mark);
    t.post();
  }
};

TEST_F(BaseTest, TheNavigatorMovesThroughTheMarksInKeyOrder) {
  FenetresMarques f(s_);
  f.ouvrir_base("B");
  auto& b = f.base();
  EXPECT_EQ(b.windowTitle(), QString::fromUtf8("Base de données des marques"));
  EXPECT_EQ(b.courante(), "B");
  EXPECT_EQ(b.Position.Edit_lat_deg->text(), "46");
  // Layer 2 shows as combo index 1.
  EXPECT_EQ(b.Calques->currentIndex(), 1);
  clic(b.Suivant);
  EXPECT_EQ(b.courante(), "C");
  // On the last mark, Suivant is disabled.
  EXPECT_FALSE(b.Suivant->isEnabled());
  clic(b.Premier);
  EXPECT_EQ(b.courante(), "A");
  clic(b.Dernier);
  EXPECT_EQ(b.courante(), "C");
  clic(b.Precedent);
  EXPECT_EQ(b.courante(), "B");
}

TEST_F(BaseTest, AnEditedPositionIsPostedWithNewTextsAndAnUntouchedOneIsKeptExactly) {
  // Saving only a new Informations text must keep this position exactly as stored, without passing
  // it through its rounded text form.
  marques_.ecrire_marque("D", "i", -1, 1, {0.99999999, 0.123456789}, "");
  FenetresMarques f(s_);
  f.ouvrir_base("D");
  auto& b = f.base();
  QTest::keyClicks(b.Informations, "x");
  clic(b.Enregistrer);
  EXPECT_DOUBLE_EQ(marques_.lire("D")->position.longitude, 0.123456789);
  EXPECT_EQ(marques_.lire("D")->informations, "x");

  f.ouvrir_base("A");
  // Enregistrer stays disabled until something is edited.
  EXPECT_FALSE(b.Enregistrer->isEnabled());
  tape(b.Position.Edit_lat_min, "45");
  EXPECT_TRUE(b.en_edition());
  // Moving to another mark posts the pending edit first.
  clic(b.Suivant);  // moving posts
  EXPECT_EQ(b.courante(), "B");
  auto t = marques_.ouvrir();
  ASSERT_TRUE(t.locate("Nom_court", std::string("A")));
  // 47° plus 45' gives 47.75, and Slatitude is rewritten from the new position.
  EXPECT_DOUBLE_EQ(t.as_float("Latitude"), 47.75);
  EXPECT_EQ(t.as_string("Slatitude"), shared::position_vers_textes(47.75, -3.25).latitude);

  tape(b.Position.Edit_lat_hem, "x");
  clic(b.Enregistrer);
  // An unreadable hemisphere keeps the record unposted and shows the status message. Annuler then
  // leaves B at 46.
  EXPECT_EQ(b.Statut->text(), "Position incorrecte");
  clic(b.Annuler);
  EXPECT_DOUBLE_EQ(marques_.lire("B")->position.latitude, 46.0);
}

TEST_F(BaseTest, RenamingOntoAnExistingNameOrRenamingAProtectedMarkIsRefused) {
  FenetresMarques f(s_);
  f.ouvrir_base("A");
  auto& b = f.base();
  tape(b.Nom_court, "B");
  clic(b.Enregistrer);
  // Renaming onto an existing name gives message 20 and leaves A in place. A free name then
  // replaces A with Z.
  EXPECT_EQ(messages_, std::vector<int>{20});
  EXPECT_TRUE(marques_.exist_marque("A"));
  tape(b.Nom_court, "Z");
  clic(b.Enregistrer);
  EXPECT_TRUE(marques_.exist_marque("Z"));
  EXPECT_FALSE(marques_.exist_marque("A"));
  EXPECT_EQ(b.courante(), "Z");

  wp_ = "B";
  route("C");
  f.ouvrir_base("B");
  EXPECT_TRUE(b.Nom_court->isReadOnly());
  // The edit is read-only, so the test sets the text and emits textEdited itself. Enregistrer must
  // still refuse the rename and put the name back.
  b.Nom_court->setText("B2");
  b.Nom_court->textEdited("B2");
  clic(b.Enregistrer);
  EXPECT_FALSE(marques_.exist_marque("B2"));
  EXPECT_EQ(b.Nom_court->text(), "B");
  // C belongs to a stored route, so its name is locked too.
  f.ouvrir_base("C");
  EXPECT_TRUE(b.Nom_court->isReadOnly());
}

TEST_F(BaseTest, DeletionIsRefusedForRouteMarksAndTheActiveWaypoint) {
  struct Cas {
    const char* nom;
    int message;
  };
  route("A");
  route_ = {"C"};
  wp_ = "B";
  FenetresMarques f(s_);
  auto& b = f.base();
  // A, which is in routes.db, and C, which is in the displayed route, are refused with 26. B, the
  // active waypoint, is refused with 27. Each time the window stays open.
  for (auto c : {Cas{"A", 26}, Cas{"B", 27}, Cas{"C", 26}}) {
    messages_.clear();
    f.ouvrir_base(c.nom);
    clic(b.Supprimer);
    EXPECT_EQ(messages_, std::vector<int>{c.message}) << c.nom;
    EXPECT_TRUE(marques_.exist_marque(c.nom));
    EXPECT_TRUE(b.isVisible());
  }
  route_.clear();
  f.ouvrir_base("C");
  clic(b.Supprimer);
  // Once C is in no route, it is deleted and the window closes.
  EXPECT_FALSE(marques_.exist_marque("C"));
  EXPECT_FALSE(b.isVisible());
}

TEST_F(BaseTest, TheInfoButtonOpensOnlyWebAddressesPlainFilesAndRadarTargets) {
  const auto doc = dir_.path() / "notice.txt";
  std::ofstream(doc) << "x";
  const auto prog = dir_.path() / "prog.sh";
  std::ofstream(prog) << "#!/bin/sh\n";
  std::filesystem::permissions(prog, std::filesystem::perms::owner_exec, std::filesystem::perm_options::add);
  struct Cas {
    std::string texte;
    bool visible;
    QUrl ouvert;
  };
  // An http or https scheme in any case needs something after "//" to count. A bare name is looked
  // up in the program folder. An executable, a missing file or a file: URL gives no button.
  const Cas cas[] = {
      {"http://example.org/port", true, QUrl("http://example.org/port")},
      {"HTTPS://example.org", true, QUrl("HTTPS://example.org")},
      {"httpx", false, {}},
      {"http://", false, {}},
      {"notice.txt", true, QUrl::fromLocalFile(QString::fromStdString(doc.string()))},
      {doc.string(), true, QUrl::fromLocalFile(QString::fromStdString(doc.string()))},
      {prog.string(), false, {}},
      {"absent.txt", false, {}},
      {"file:///etc/passwd", false, {}},
  };
  FenetresMarques f(s_);
  auto& b = f.base();
  for (const auto& c : cas) {
    documents_.clear();
    f.ouvrir_base("A");
    b.Informations->setPlainText(QString::fromStdString(c.texte));
    EXPECT_EQ(b.Bouton_i->isVisible(), c.visible) << c.texte;
    // info is called even when the button is hidden. For the refused texts it must open nothing.
    b.info();
    if (c.visible) {
      ASSERT_EQ(documents_.size(), 1u) << c.texte;
      EXPECT_EQ(documents_[0].toString(), c.ouvert.toString()) << c.texte;
    } else {
      EXPECT_TRUE(documents_.empty()) << c.texte;
    }
    clic(b.Annuler);
  }
  marques_.ecrire_marque("ARPA07", "i", -1, 8, {1, 1}, "");
  f.ouvrir_base("ARPA07");
  // For a radar target name, the button opens the target instead of a document.
  clic(b.Bouton_i);
  EXPECT_EQ(cible_, "ARPA07");
}

TEST_F(BaseTest, TheTextAndIconChoosersFillTheRecord) {
  FenetresMarques f(s_);
  auto& b = f.base();
  f.ouvrir_base("A");
  choix_ = QString::fromStdString((dir_.path() / "notice.txt").string());
  // A double click on the text opens the chooser, and the chosen path becomes the text.
  QTest::mouseDClick(b.Informations->viewport(), Qt::LeftButton);
  EXPECT_EQ(b.Informations->toPlainText(), choix_);
  choix_ = QString::fromStdString((dir_.path() / "icon" / "mark1.bmp").string());
  clic(b.Fichier_icon);
  clic(b.Enregistrer);
  const auto m = marques_.lire("A");
  EXPECT_EQ(m->informations, (dir_.path() / "notice.txt").string());
  EXPECT_EQ(m->icone, (dir_.path() / "icon" / "mark1.bmp").string());
  // A cancelled chooser changes nothing.
  choix_.clear();
  clic(b.Fichier_icon);
  // An empty choice changes nothing, so the record does not enter edit mode.
  EXPECT_FALSE(b.en_edition());
}

TEST_F(BaseTest, SendIsShownWithTheGsmWindowAndPostsTheRecordNumber) {
  FenetresMarques f(s_);
  auto& b = f.base();
  f.ouvrir_base("B");
  EXPECT_FALSE(b.Envoyer->isVisible());
  gsm_ = true;
  b.actualiser_envoyer();
  ASSERT_TRUE(b.Envoyer->isVisible());
  EXPECT_EQ(b.Envoyer->text(), "->Envoyer");
  clic(b.Envoyer);
  // B is sent as record number 2.
  EXPECT_EQ(envois_, std::vector<int>{2});
}

TEST_F(BaseTest, TheSearchListsSortedNamesCentresAndGoesTo) {
  marques_.ecrire_marque("Aa", "i", -1, 6, {44, -4}, "");
  FenetresMarques f(s_);
  std::string info;
  f.ouvrir_info_wp = [&](const std::string& n) { info = n; };
  f.ouvrir_recherche();
  auto& r = f.recherche();
  EXPECT_EQ(r.windowTitle(), "Rechercher une marque de navigation");
  // The four names are listed in sorted order: A, Aa, B, C.
  ASSERT_EQ(r.ListBox1->count(), 4);
  EXPECT_EQ(r.ListBox1->item(0)->text(), "A");
  EXPECT_EQ(r.ListBox1->item(1)->text(), "Aa");
  r.Edit_nom->setText("Nulle part");
  clic(r.Centrer);
  // An unknown name is replaced by the message text, and the map is not centred.
  EXPECT_EQ(r.Edit_nom->text(), QString::fromUtf8("Zone introuvabe en base de données"));
  EXPECT_FALSE(centre_);
  r.ListBox1->setCurrentRow(1);
  clic(r.Centrer);
  ASSERT_TRUE(centre_);
  EXPECT_DOUBLE_EQ(centre_->latitude, 44.0);
  // Centring on Aa also shows its layer 6 and closes the search window.
  EXPECT_EQ(calques_, std::vector<int>{6});
  EXPECT_FALSE(r.isVisible());
  f.ouvrir_recherche();
  r.ListBox1->setCurrentRow(2);
  clic(r.Aller_a);
  // Aller_a on row 2 activates B as waypoint and opens its waypoint information.
  EXPECT_EQ(wp_, "B");
  EXPECT_EQ(info, "B");
}

TEST_F(BaseTest, AnImportPausesOnEachNewMarkAndEndsWithItsMessage) {
  const auto source = dir_.path() / "import.txt";
  // Each line holds a name, a latitude and a longitude separated by ";". The decimal may be a
  // comma or a point. N2's latitude of 95 is refused.
  std::ofstream(source) << "N1;47,5;-3.25\nN2;95;1\nN3;1;1\n";
  FenetresMarques f(s_);
  auto& b = f.base();
  f.importer(source);
  QApplication::processEvents();
  ASSERT_TRUE(b.isVisible());
  EXPECT_EQ(b.courante(), "N1");
  QApplication::processEvents();
  // The import stops on each new mark until the user closes the base window, so N3 is not written
  // yet.
  EXPECT_FALSE(marques_.exist_marque("N3"));  // paused
  b.close();
  QApplication::processEvents();
  EXPECT_EQ(b.courante(), "N3");
  EXPECT_TRUE(messages_.empty());
  b.close();
  QApplication::processEvents();
  EXPECT_FALSE(f.import_en_cours());
  // After the last mark is closed the import ends with message 18. The refused line is written to
  // incd_import.txt with a CR LF end; getline leaves the "\r".
  EXPECT_EQ(messages_, std::vector<int>{18});
  std::ifstream rapport(dir_.path() / "incd_import.txt");
  std::string ligne;
  std::getline(rapport, ligne);
  EXPECT_EQ(ligne, "Marque N2 latitude incorrecte 95\r");
}

}  // namespace
}  // namespace corvel::alvo::navdata::ui
