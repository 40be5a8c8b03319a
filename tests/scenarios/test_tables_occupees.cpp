// What the skipper does while another program holds the table it writes
// (a real second process in an exclusive transaction): the window does not
// wait, the program lives, the user is told, nothing is half-written, and the
// write lands, once, when the table is free. Man overboard with both its
// tables held still alerts and steers at once.
#include <QElapsedTimer>
#include <QPushButton>
#include <QStatusBar>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "alvo/intake/schemas.hpp"
#include "alvo/interaction/module_interaction.hpp"
#include "alvo/navdata/marques.hpp"
#include "alvo/navire_vent/module_navire_vent.hpp"
#include "alvo/navire_vent/simulation.hpp"
#include "alvo/routes/module_routes.hpp"
#include "attente.hpp"
#include "platform/registry.hpp"
#include "platform/table.hpp"
#include "scenario.hpp"
#include "verrou_externe.hpp"

namespace corvel::scenarios {
namespace {

using support::VerrouExterne;

// The longest a click may keep the window when its tables are held.
constexpr qint64 kAttenteMaxMs = 100;

class Tx25TablesOccupees : public Scenario {
 public:
  // What the table of cases below reaches from its functions.
  alvo::navdata::Marques marques() const { return alvo::navdata::Marques(donnees_); }
  fs::path chemin(const std::string& nom) const { return table(nom); }
  int nb_lignes(const std::string& nom) const { return lignes(nom); }
  void clic_droit(QPoint p) { cliquer(p, Qt::RightButton); }

 protected:
  // "Alarme sonore" ticked in the ship record, as a crew at sea has it.
  void alarme_sonore() {
    auto mobile = platform::Table::open(table("mobile.db"));
    mobile.first();
    mobile.edit();
    mobile.set_boolean("Alarme", true);
    mobile.post();
  }
  int natures(const std::string& nature) {
    int n = 0;
    auto t = platform::Table::open(table("log.db"));
    for (t.first(); !t.eof(); t.next())
      if (t.as_string("Nature") == nature) ++n;
    return n;
  }
};

struct Cas {
  const char* nom;
  std::vector<const char*> tables;  // held by the other program
  std::function<void(Tx25TablesOccupees&, Session&)> preparer;
  std::function<void(Tx25TablesOccupees&, Session&)> agir;
  // True once the change is in the tables; false before (nothing half-made).
  std::function<bool(Tx25TablesOccupees&)> ecrit;
};

TEST_F(Tx25TablesOccupees, EachHandlerWritingAHeldTableTellsQueuesAndLandsOnceWhenItIsFree) {
  const std::vector<Cas> cas = {
      {"marque rapide enregistrée",
       {"mark.db"},
       [](Tx25TablesOccupees&, Session& s) {
         const auto& c = s.vue().carte();
         s.interaction().poser_marque_rapide(c.pixel_vers_geo(c.vue_largeur / 2 + 50, c.vue_hauteur / 2));
       },
       [](Tx25TablesOccupees&, Session& s) { s.interaction().menus().enregistrer->trigger(); },
       [](Tx25TablesOccupees& t) { return t.marques().exist_marque("M1"); }},
      {"rapport du boîtier validé (Tsimul)",
       {"log.db"},
       nullptr,
       [](Tx25TablesOccupees&, Session& s) { s.navire_vent().simul().BitBtn1->click(); },
       [](Tx25TablesOccupees& t) {
         auto log = platform::Table::open(t.chemin("log.db"));
         for (log.first(); !log.eof(); log.next())
           if (log.as_string("Nature").rfind(alvo::navire_vent::kPrefixeNatureBoitier, 0) == 0) return true;
         return false;
       }},
      {"position du navire validée",
       {"positions.db", "trace.db"},
       [](Tx25TablesOccupees&, Session& s) {
         s.navire_vent().montrer();
         auto& f = s.navire_vent().fenetre();
         f.Edit1->setText("48");
         f.Edit2->setText("30,5");
         f.Edit5->setText("N");
         f.Edit3->setText("4");
         f.Edit4->setText("45.0");
         f.Edit6->setText("W");
       },
       [](Tx25TablesOccupees&, Session& s) { s.navire_vent().fenetre().Button1->click(); },
       [](Tx25TablesOccupees& t) {
         auto p = platform::Table::open(t.chemin("positions.db"));
         for (p.first(); !p.eof(); p.next())
           if (std::abs(p.as_float("Latitude") - (48.0 + 30.5 / 60.0)) < 1e-9) return t.nb_lignes("trace.db") == 0;
         return false;
       }},
      {"point de l'outil route",
       {"mark.db"},
       [](Tx25TablesOccupees&, Session& s) {
         s.fenetre().onglets->setCurrentIndex(alvo::interaction::ModuleInteraction::kRoutes);
         s.routes().bouton_outil().click();
         s.routes().creat_route().Valider->click();
       },
       [](Tx25TablesOccupees& t, Session& s) {
         const auto& c = s.vue().carte();
         t.clic_droit(QPoint(c.vue_largeur / 2 - 80, c.vue_hauteur / 2 + 30));
       },
       [](Tx25TablesOccupees& t) { return t.marques().exist_marque("R1_1"); }},
  };
  ouvrir();
  int n = 0;
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    if (c.preparer) c.preparer(*this, s());
    ASSERT_FALSE(c.ecrit(*this));
    {
      std::vector<std::unique_ptr<VerrouExterne>> verrous;
      for (const char* t : c.tables) {
        verrous.push_back(std::make_unique<VerrouExterne>(table(t)));
        ASSERT_TRUE(support::attendre([&] { return verrous.back()->tenu(); }));
      }
      const std::string avant = s().derniere_erreur();
      QElapsedTimer chrono;
      chrono.start();
      c.agir(*this, s());
      const qint64 duree = chrono.elapsed();
      // The window did not wait for the table, and the user is told.
      EXPECT_LE(duree, kAttenteMaxMs * static_cast<qint64>(c.tables.size()));
      EXPECT_GT(s().ecritures().pending(), 0u);
      EXPECT_NE(s().derniere_erreur(), avant);
      EXPECT_FALSE(c.ecrit(*this)) << "nothing written while the table is held";
    }
    ASSERT_TRUE(support::attendre([&] { return s().ecritures().pending() == 0; }));
    EXPECT_TRUE(c.ecrit(*this));
    ++n;
  }
  EXPECT_EQ(n, static_cast<int>(cas.size()));
}

TEST_F(Tx25TablesOccupees, ManOverboardWithMarksAndLogHeldAlertsAndSteersAtOnceAndIsStoredAfter) {
  alarme_sonore();
  ouvrir();
  auto& alarmes = s().alarmes();
  const int sons = alarmes.son.demandes();
  {
    VerrouExterne marques_tenues(table("mark.db"));
    VerrouExterne log_tenu(table("log.db"));
    ASSERT_TRUE(support::attendre([&] { return marques_tenues.tenu() && log_tenu.tenu(); }));
    QElapsedTimer chrono;
    chrono.start();
    s().routes().bouton_mob().click();
    const qint64 duree = chrono.elapsed();
    EXPECT_LE(duree, kAttenteMaxMs) << "the MOB click kept the window " << duree << " ms";
    // Alerted and steering back at once.
    EXPECT_EQ(alarmes.son.demandes(), sons + 1);
    EXPECT_TRUE(alarmes.Timer1.isActive() || alarmes.isVisible());
    EXPECT_EQ(alarmes.Button1->text(), QStringLiteral("HOMME A LA MER"));
    EXPECT_EQ(s().wp().nom_actif(), "MOB");
    EXPECT_TRUE(s().routes().bouton_mob().isChecked());
    EXPECT_TRUE(s().module_marques().wp().actif());
    // Nothing written yet, both writes waiting.
    EXPECT_FALSE(marques().exist_marque("MOB"));
    EXPECT_EQ(natures("HOMME A LA MER"), 0);
    EXPECT_EQ(s().ecritures().pending(), 2u);
  }
  ASSERT_TRUE(support::attendre([&] { return s().ecritures().pending() == 0; }));
  const auto mob = marques().lire("MOB");
  ASSERT_TRUE(mob);
  EXPECT_NEAR(mob->position.latitude, s().navire().position.latitude, 1e-9);
  EXPECT_EQ(natures("HOMME A LA MER"), 1);
}

TEST_F(Tx25TablesOccupees, AnAlarmConditionLastingFiveMinutesSoundsEveryReminderAndIsLoggedOnce) {
  platform::Registry().write_integer(platform::kKeyCorvel, platform::kSectionAlvo, "rappel_alarme", 60);
  {
    auto mobile = platform::Table::open(table("mobile.db"));
    mobile.first();
    mobile.edit();
    mobile.set_boolean("MINI_sondeur", true);
    mobile.set_string("MINI_val_sondeur", "005");
    mobile.post();
  }
  alarme_sonore();
  const std::string alarme = "Profondeur < au seuil d'alarme MINIMUM";
  {
    // The log held from the start: the onset still sounds and shows. (Opened
    // once before, as any earlier session has: its journal is then the
    // write-ahead log, which readers read past the lock.)
    platform::Table::open_or_create(table("log.db"), alvo::intake::schema_log());
    VerrouExterne log_tenu(table("log.db"));
    ASSERT_TRUE(support::attendre([&] { return log_tenu.tenu(); }));
    ouvrir();
    cycle(phrase_nmea("SDDPT,2.5,0.0") + "\r\n");
    EXPECT_EQ(s().alarmes().son.demandes(), 1) << s().derniere_erreur();
    EXPECT_EQ(s().alarmes().Button1->text(), QString::fromStdString(alarme));
    EXPECT_EQ(natures(alarme), 0);
  }
  ASSERT_TRUE(support::attendre([&] { return s().ecritures().pending() == 0; }));
  EXPECT_EQ(natures(alarme), 1);
  // Five minutes of cycles every 3 s, the crew closing the window each time.
  auto& module = s().module_alarmes();
  const auto debut = alvo::alarms::SuiviConditions::Horloge::now();
  s().alarmes().Timer1.stop();  // the onset's window shown
  int montrees = 0;
  for (int t = 3; t < 300; t += 3) {
    s().alarmes().close();
    module.conditions({6}, debut + std::chrono::seconds(t));
    if (s().alarmes().Timer1.isActive()) {
      ++montrees;  // the window comes back
      EXPECT_EQ(s().alarmes().Button1->text(), QString::fromStdString(alarme));
      s().alarmes().Timer1.stop();
    }
  }
  EXPECT_EQ(s().alarmes().son.demandes(), 5);
  EXPECT_EQ(module.rappels(), 4);
  EXPECT_EQ(montrees, 4);
  EXPECT_EQ(natures(alarme), 1);
}

}  // namespace
}  // namespace corvel::scenarios
