// The tables alvo_exe set aside as damaged, offered by "Restaurer les bases
// de données": listed with their table and date, put back only when they
// pass a restore's checks, the table they replace kept, the copy kept too.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <fstream>
#include <iterator>

#include "launcher/dialogue_copies.hpp"
#include "launcher/fenetre_lancement.hpp"
#include "launcher/restauration.hpp"
#include "platform/sqlite_handle.hpp"
#include "installation.hpp"
#include "qt_application.hpp"
#include "temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using namespace corvel;
using namespace corvel::launcher;
namespace sq = corvel::platform::sqlite;

// QApplication rather than QCoreApplication, because DialogueCopies and FenetreLancement are
// widgets.
const auto* const kApp = ::testing::AddGlobalTestEnvironment(new QtApplication<QApplication>);

constexpr const char* kCopie = "mark.db.endommage-20240612-101500";

// A marks table file with the names given, or with other fields.
void table_marques(const fs::path& f, std::vector<std::string> noms, bool autres_champs = false) {
  sq::Connection c(f, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, 1000);
  // The WAL journal mode makes these files like the live tables.
  c.exec("PRAGMA journal_mode=WAL");
  // With autres_champs the table has no Nom_court column, which a restore must refuse.
  c.exec(autres_champs ? "CREATE TABLE mark (Nom TEXT)" : "CREATE TABLE mark (Nom_court TEXT, Latitude REAL)");
  for (const auto& n : noms)
    c.exec(("INSERT INTO mark (" + std::string(autres_champs ? "Nom" : "Nom_court") + ") VALUES ('" + n + "')").c_str());
}

// Short names in rowid order; the vector stays empty if the statement does not prepare.
std::vector<std::string> noms(const fs::path& f) {
  sq::Connection c(f, SQLITE_OPEN_READONLY, 1000);
  sq::Statement s(c.get(), "SELECT Nom_court FROM mark ORDER BY rowid");
  std::vector<std::string> r;
  while (s.ok() && s.step() == SQLITE_ROW) r.push_back(s.column_text(0));
  return r;
}

// The whole file as raw bytes, used to prove that a file was left untouched.
std::string octets(const fs::path& f) {
  std::ifstream in(f, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class CopiesEndommagees : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(bd());
    // The live table a restore would replace, holding the one name "NOUVELLE".
    table_marques(bd() / "mark.db", {"NOUVELLE"});
  }
  fs::path bd() const { return d_.path() / "bd"; }
  fs::path copie() const { return bd() / kCopie; }
  // The only copy listed. Throwing when there is not exactly one keeps a test from putting back
  // the wrong copy.
  CopieEndommagee seule() const {
    const auto c = copies_endommagees(bd());
    if (c.size() != 1) throw std::runtime_error("une copie attendue");
    return c.front();
  }
  TempDir d_;
};

TEST_F(CopiesEndommagees, EachCopyIsListedWithItsTableAndTheDateItWasSetAside) {
  table_marques(copie(), {"A"});
  // This copy is not a database at all, yet it is still listed, with its table and date taken from
  // its name.
  std::ofstream(bd() / "routes.db.endommage-20250102-030405") << "abîmé";
  const auto copies = copies_endommagees(bd());
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_EQ(copies[0].table, "routes.db");
  EXPECT_EQ(copies[0].date, "02/01/2025 03:04:05");
  EXPECT_EQ(copies[1].table, "mark.db");
  EXPECT_EQ(copies[1].date, "12/06/2024 10:15:00");
  EXPECT_EQ(copies[1].fichier, copie());
}

TEST_F(CopiesEndommagees, ASoundCopyIsPutBackTheReplacedTableKeptAndTheCopyLeftInPlace) {
  table_marques(copie(), {"A", "B"});
  const std::string avant = octets(copie());
  // Putting the copy back must leave exactly three things: mark.db with the copy's names, the
  // former table under kSuffixeAncien, and the copy itself unchanged byte for byte.
  const auto bilan = remettre_copie(seule(), bd());
  ASSERT_TRUE(bilan.refus.empty()) << bilan.refus.front();
  EXPECT_EQ(bilan.restaures, std::vector<std::string>{"mark.db"});
  EXPECT_EQ(noms(bd() / "mark.db"), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(noms(bd() / (std::string("mark.db") + kSuffixeAncien)), std::vector<std::string>{"NOUVELLE"});
  EXPECT_EQ(octets(copie()), avant);
}

TEST_F(CopiesEndommagees, ACopyThatCannotServeIsRefusedAndNothingChanges) {
  struct Cas {
    const char* nom;
    void (*faire)(const fs::path&);
  };
  // Two copies that cannot serve: 4096 bytes that are no database, and a marks table without
  // Nom_court.
  const Cas cas[] = {
      {"toujours endommagée", [](const fs::path& f) { std::ofstream(f, std::ios::binary) << std::string(4096, '\x5a'); }},
      {"autres champs", [](const fs::path& f) { table_marques(f, {"A"}, true); }},
  };
  // A table replaced by an earlier restore stays too.
  const fs::path ancien = bd() / (std::string("mark.db") + kSuffixeAncien);
  // An older replaced table already exists, and a refused restore must not overwrite it.
  std::ofstream(ancien) << "précédente";
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    // The copy is removed before each case, so each case builds its file afresh rather than adding
    // to the previous case's file.
    fs::remove(copie());
    c.faire(copie());
    const auto bilan = remettre_copie(seule(), bd());
    EXPECT_TRUE(bilan.restaures.empty());
    ASSERT_EQ(bilan.refus.size(), 1u);
    // The refusal names the copy it turned down.
    EXPECT_NE(bilan.refus[0].find(kCopie), std::string::npos) << bilan.refus[0];
    EXPECT_EQ(noms(bd() / "mark.db"), std::vector<std::string>{"NOUVELLE"});
    EXPECT_EQ(octets(ancien), "précédente");
  }
}

TEST_F(CopiesEndommagees, TheDialogListsTheCopiesAndPutsBackOnlyTheOneChosen) {
  table_marques(copie(), {"A"});
  DialogueCopies d(copies_endommagees(bd()));
  auto* liste = d.findChild<QListWidget*>(QStringLiteral("ListeCopies"));
  auto* remettre = d.findChild<QPushButton*>(QStringLiteral("Remettre"));
  ASSERT_TRUE(liste && remettre);
  ASSERT_EQ(liste->count(), 1);
  EXPECT_TRUE(liste->item(0)->text().contains(QStringLiteral("12/06/2024 10:15:00")));
  // The put-back button stays disabled until a row is chosen.
  EXPECT_FALSE(remettre->isEnabled());
  liste->setCurrentRow(0);
  QTest::mouseClick(remettre, Qt::LeftButton);
  EXPECT_EQ(d.choix().action, ChoixCopie::Action::Remettre);
  // The dialog reports both the action and the index of the chosen copy.
  EXPECT_EQ(d.choix().index, 0u);
}

// The launcher's button: the copies are offered first; a copy put back is
// told, and so is one refused; "Annuler" changes nothing.
TEST(CopiesEndommageesLanceur, TheRestoreButtonOffersTheCopiesBeforeTheRestoreProgram) {
  // Its own bus, where no alvo_exe runs, and no restore program.
  support::Installation inst(support::Installation::Contenu::Vide, support::Installation::Programmes::HorsPath);
  const fs::path bd = inst.donnees() / "bd";
  table_marques(bd / "mark.db", {"NOUVELLE"});
  table_marques(bd / kCopie, {"A"});
  // Program search points to a missing folder with an empty PATH, so no restore program can be
  // found.
  platform::ProgramSearch recherche{inst.racine() / "rien", inst.racine() / "rien", ""};
  FenetreLancement f(inst.donnees(), recherche);
  std::vector<QString> vues;
  // Replaces message boxes with a recorder that answers Ok to each one.
  f.set_boite([&vues](QMessageBox::Icon, const QString& texte, QMessageBox::StandardButtons) {
    vues.push_back(texte);
    return QMessageBox::Ok;
  });
  std::size_t offertes = 0;
  ChoixCopie reponse{ChoixCopie::Action::Annuler, 0};
  // Replaces the copies dialog: it records how many copies were offered and gives back the answer
  // set in reponse.
  f.set_choix_copie([&](QWidget*, const std::vector<CopieEndommagee>& copies) {
    offertes = copies.size();
    return reponse;
  });

  f.restaurer_bases();
  EXPECT_EQ(offertes, 1u);
  // Cancelling shows no message at all.
  EXPECT_TRUE(vues.empty());
  EXPECT_EQ(noms(bd / "mark.db"), std::vector<std::string>{"NOUVELLE"});

  // Put back: one message saying so, and the copy's name replaces "NOUVELLE".
  reponse = {ChoixCopie::Action::Remettre, 0};
  f.restaurer_bases();
  ASSERT_EQ(vues.size(), 1u);
  EXPECT_TRUE(vues[0].contains(QStringLiteral("remise en place"))) << vues[0].toStdString();
  EXPECT_EQ(noms(bd / "mark.db"), std::vector<std::string>{"A"});

  // On to the restore program, absent here: said so.
  reponse = {ChoixCopie::Action::Programme, 0};
  f.restaurer_bases();
  ASSERT_EQ(vues.size(), 2u);
  EXPECT_TRUE(vues[1].contains(QStringLiteral("introuvable"))) << vues[1].toStdString();
}

}  // namespace
