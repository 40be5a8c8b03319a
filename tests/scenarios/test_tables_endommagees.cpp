// A damaged table never stops the start: for each table of the installation
// in turn, random bytes over it, and the main window still opens; a table of
// the user's data is kept aside byte for byte and named to the user, a
// session table is made anew, and either way a fresh table with the
// schema's fields is there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>

#include <cctype>
#include <fstream>
#include <iterator>
#include <random>

#include "platform/table.hpp"
#include "scenario.hpp"

namespace corvel::scenarios {
namespace {

std::vector<std::string> tables() {
  std::vector<std::string> t;
  for (const auto& i : alvo::session::tables_installation()) t.emplace_back(i.fichier);
  return t;
}

platform::TableSchema schema_de(const std::string& fichier) {
  for (const auto& i : alvo::session::tables_installation())
    if (i.fichier == fichier) return i.schema();
  throw std::runtime_error("table inconnue : " + fichier);
}

bool table_de_session(const std::string& f) {
  return f == "ais.db" || f == "arpa.db" || f == "historique.db" || f == "trace.db";
}

std::string octets(const fs::path& f) {
  std::ifstream in(f, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Tx25TablesEndommagees : public Scenario, public ::testing::WithParamInterface<std::string> {};

TEST_P(Tx25TablesEndommagees, TheProgramStartsTheDamagedFileIsKeptAsideAndAFreshTableTakesItsPlace) {
  const std::string nom = GetParam();
  const fs::path f = table(nom);
  std::mt19937 alea(static_cast<unsigned>(std::hash<std::string>{}(nom)));
  std::string bruit(16384, '\0');
  for (auto& c : bruit) c = static_cast<char>(alea());
  fs::create_directories(f.parent_path());
  for (const char* s : {"-wal", "-shm"}) fs::remove(f.string() + s);
  std::ofstream(f, std::ios::binary | std::ios::trunc) << bruit;

  ouvrir();
  EXPECT_TRUE(s().fenetre().isVisible());
  EXPECT_TRUE(s().demarree());

  // The fresh table, with its module's fields.
  const auto schema = schema_de(nom);
  auto t = platform::Table::open(f);
  ASSERT_EQ(static_cast<std::size_t>(t.field_count()), schema.fields.size());
  for (std::size_t i = 0; i < schema.fields.size(); ++i) EXPECT_EQ(t.fields()[i].name, schema.fields[i].name);

  std::vector<fs::path> copies;
  for (const auto& e : fs::directory_iterator(f.parent_path())) {
    const std::string n = e.path().filename().string();
    if (n.rfind(nom + ".endommage-", 0) == 0 && n.find("-wal") == std::string::npos &&
        n.find("-shm") == std::string::npos)
      copies.push_back(e.path());
  }
  if (table_de_session(nom)) {
    EXPECT_TRUE(copies.empty());
    EXPECT_TRUE(s().tables_remplacees().empty());
    return;
  }
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(octets(copies[0]), bruit);
  ASSERT_EQ(s().tables_remplacees().size(), 1u);
  const std::string& message = s().tables_remplacees()[0];
  EXPECT_NE(message.find(f.string()), std::string::npos) << message;
  EXPECT_NE(message.find(copies[0].filename().string()), std::string::npos) << message;
  // Told in a box over the window.
  auto* boite = s().fenetre().findChild<QMessageBox*>(QStringLiteral("TablesRemplacees"));
  ASSERT_NE(boite, nullptr);
  EXPECT_TRUE(boite->text().contains(QString::fromStdString(copies[0].filename().string())));
}

// A sound table that is not the ship record (its fields are another
// table's) is set aside the same way when the record is read.
class Tx25FicheNavireEtrangere : public Scenario {};

TEST_F(Tx25FicheNavireEtrangere, AShipRecordWithForeignFieldsIsSetAsideAndTheProgramStarts) {
  const fs::path f = table("mobile.db");
  for (const char* s : {"", "-wal", "-shm"}) fs::remove(f.string() + s);
  platform::Table::create(f, platform::TableSchema{{{"Autre", platform::FieldType::Text, 10}}, {}});
  const std::string avant = octets(f);

  ouvrir();
  EXPECT_TRUE(s().demarree());
  auto t = platform::Table::open(f);
  EXPECT_TRUE(t.has_field("Nom_court"));
  ASSERT_EQ(s().tables_remplacees().size(), 1u);
  const std::string& message = s().tables_remplacees()[0];
  std::vector<fs::path> copies;
  for (const auto& e : fs::directory_iterator(f.parent_path()))
    if (e.path().filename().string().rfind("mobile.db.endommage-", 0) == 0 &&
        e.path().filename().string().find("-wal") == std::string::npos &&
        e.path().filename().string().find("-shm") == std::string::npos)
      copies.push_back(e.path());
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(octets(copies[0]), avant);
  EXPECT_NE(message.find(copies[0].filename().string()), std::string::npos) << message;
}

INSTANTIATE_TEST_SUITE_P(Tables, Tx25TablesEndommagees, ::testing::ValuesIn(tables()),
                         [](const ::testing::TestParamInfo<std::string>& i) {
                           std::string n = i.param;
                           for (auto& c : n)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });

}  // namespace
}  // namespace corvel::scenarios
