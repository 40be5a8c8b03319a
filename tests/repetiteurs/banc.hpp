#pragma once
// What the strip's window tests share: a temporary installation (its own
// bus), an "alvo_exe" on the bus that keeps what it receives, and the
// tables alvo_exe writes, filled the way it fills them.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QApplication>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "alvo/ownship/schemas.hpp"
#include "attente.hpp"
#include "installation.hpp"
#include "platform/bus_message.hpp"
#include "platform/ini_file.hpp"
#include "platform/qt/bus_endpoint.hpp"
#include "platform/table.hpp"
#include "repetiteurs/capteurs.hpp"
#include "shared/contrats/messages.hpp"
#include "shared/date_time.hpp"

namespace corvel::repetiteurs::test {

namespace fs = std::filesystem;

// Another program of the suite as the strip sees it: a title on the bus
// that keeps what it receives.
class StandIn {
 public:
  explicit StandIn(std::string_view titre) {
    endpoint_.register_title(titre);
    endpoint_.set_handler([this](const platform::BusMessage& m) -> std::int64_t {
      recus_.push_back(m);
      return 1;
    });
    endpoint_.set_ready(true);
  }
  const std::vector<platform::BusMessage>& recus() const { return recus_; }
  std::vector<platform::BusMessage> de(std::uint32_t msg) const {
    std::vector<platform::BusMessage> r;
    for (const auto& m : recus_)
      if (m.msg == msg) r.push_back(m);
    return r;
  }
  // The last width the strip gave, once it has arrived.
  std::optional<platform::BusMessage> derniere_largeur() const {
    const auto l = de(contrats::vers_alvo::kDisposition);
    if (l.empty()) return std::nullopt;
    return l.back();
  }
  void oublier() { recus_.clear(); }

 private:
  platform::BusEndpoint endpoint_;
  std::vector<platform::BusMessage> recus_;
};

// The main program.
class AlvoStandIn : public StandIn {
 public:
  AlvoStandIn() : StandIn(contrats::kTitreAlvo) {}
};

using Ligne = std::map<std::string, platform::Value>;

class Banc {
 public:
  Banc() : installation_(support::Installation::Contenu::Vide, support::Installation::Programmes::HorsPath) {}

  const fs::path& donnees() const { return installation_.donnees(); }
  support::Installation& installation() { return installation_; }
  platform::IniFile sponsor() const { return platform::IniFile(donnees() / "sponsor.ini"); }

  // A history row as alvo_exe appends it, `age` seconds old.
  void historique(const std::string& navire, int age, const Ligne& valeurs) {
    auto t = platform::Table::open_or_create(installation_.table("historique.db"), alvo::ownship::schema_historique());
    t.append();
    t.set_string("Identification", navire);
    const auto quand = shared::DateTime(shared::DateTime::now().days() - age / 86400.0);
    t.set_string("Date", quand.to_table_text());
    for (const auto& [c, v] : valeurs) t.set_value(c, v);
    t.post();
  }

  // What no program of the suite writes, written behind its back: `requete`
  // names the table "{t}".
  void sql_historique(std::string requete) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(installation_.table("historique.db").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type='table'", -1, &s, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    const std::string table = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
    requete.replace(requete.find("{t}"), 3, "\"" + table + "\"");
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, requete.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
  }

  // The gauges checked for the boat on a screen `largeur` wide.
  void choix(const std::string& navire, int largeur, const std::vector<std::string>& cles) {
    auto t = platform::Table::open_or_create(installation_.table("capteurs.db"), schema_capteurs());
    if (!t.locate("Identification", navire)) {
      t.append();
      t.set_string("Identification", navire);
    } else {
      t.edit();
    }
    t.set_float("Ecran", largeur);
    for (const auto& c : cles) t.set_boolean(c, true);
    t.post();
  }

 private:
  support::Installation installation_;
};

}  // namespace corvel::repetiteurs::test
