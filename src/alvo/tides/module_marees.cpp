/*
 * Builds the tide window from the context's table paths and stored UT offset, ties it to the
 * magnifier when there is one, and stops its timer at closing.
 */
#include "alvo/tides/module_marees.hpp"

#include "alvo/noyau/registre.hpp"
#include "alvo/tides/table_courants.hpp"
#include "marees/harmonique.hpp"
#include "marees/tables_maree.hpp"

namespace corvel::alvo::tides {

namespace {

platform::TableSchema reference() { return marees::schema_reference(); }
platform::TableSchema maree() { return marees::schema_maree(); }
platform::TableSchema courants() { return schema_courants(); }
platform::TableSchema harmoniques() { return marees::schema_harmoniques(); }

}  // namespace

ModuleMarees::ModuleMarees(Contexte& c, loupe::ModuleLoupe* loupe) : c_(c) {
  ui::Tmar::Fichiers f{c.chemin("bd/reference.db"), c.chemin("bd/maree.db"),
                       c.chemin("cartes/courants/bdcourants.db"), c.chemin("bd/courants.db"),
                       c.chemin("bd/harmoniques.db")};
  // A missing setting gives "1"; Tmar turns the text into an integer.
  const auto ut = c.registre.read_string("Software\\Corvel", "ALVO", "ut_loc", "1");
  fenetre_ = std::make_unique<ui::Tmar>(std::move(f), ut, [] { return QDateTime::currentDateTime(); });
  // Tied before creer() so the first computation already reaches the magnifier.
  if (loupe) relier(loupe->fenetre());
  fenetre_->creer();
}

void ModuleMarees::relier(loupe::ui::TLoupe& l) {
  auto* t = fenetre_.get();
  t->vers_loupe = [&l](const ui::PourLoupe& p) {
    l.afficher_maree({p.port, p.pm1.heure, p.pm1.minute, p.pm1.hauteur, p.pm2.heure, p.pm2.minute, p.pm2.hauteur,
                      p.texte_decalage, p.en_avance});
  };
  l.montrer_maree = [t] {
    t->show();
    t->raise();
  };
  // The new prediction time is computed at once rather than at the next minute tick.
  l.echeance = [t](bool maintenant, int heures) {
    t->loupe.maintenant = maintenant;
    t->loupe.heures = heures;
    t->Timer1Timer();
  };
  // Timer1Timer takes the port and puts the interval back to one minute.
  l.port_voulu = [t](const std::string& port) {
    t->loupe.port_voulu = port;
    t->Timer1.setInterval(1);  // an early tick takes the port
  };
}

ModuleMarees::~ModuleMarees() = default;

std::vector<TableInstallation> ModuleMarees::tables() {
  return {{"reference.db", reference}, {"maree.db", maree}, {"courants.db", courants}, {"harmoniques.db", harmoniques}};
}

void ModuleMarees::enregistrer(Registre& r) {
  // Stops the minute ticks when "marees" closes, so the window no longer recomputes on its own.
  r.fermeture("marees", [this] { fenetre_->Timer1.stop(); });
}

}  // namespace corvel::alvo::tides
