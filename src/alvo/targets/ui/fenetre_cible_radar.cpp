/*
 * Shows the window for one radar target of "bd/arpa.db": its name, information text, report time
 * as stored, and time to CPA with a decimal comma. Timer1 calls the purge callback on each tick
 * while it is set. montrer_cible fills the labels from the row and brings the window to the front.
 */
#include "alvo/targets/ui/fenetre_cible_radar.hpp"

#include <QGridLayout>

#include "alvo/intake/schemas.hpp"
#include "alvo/targets/ui/details_ais.hpp"
#include "platform/paths.hpp"
#include "platform/table.hpp"

namespace corvel::alvo::targets::ui {

// The rule tables, the buffer and the targets' tables are the intake's.
using namespace intake;

namespace {

QLabel* etiquette(QWidget* parent, const char* nom, const QString& texte = {}) {
  auto* l = new QLabel(texte, parent);
  l->setObjectName(nom);
  return l;
}

}  // namespace

Tcible_radar::Tcible_radar(std::filesystem::path dossier, QWidget* parent)
    : QWidget(parent, Qt::Window), dossier_(std::move(dossier)) {
  setObjectName("Tcible_radar");
  setWindowTitle(kLegendeCibleRadar);
  Nom = etiquette(this, "Nom");
  Informations = etiquette(this, "Informations");
  DTH = etiquette(this, "DTH");
  Label_collision = etiquette(this, "Label_collision", QStringLiteral("Collision:"));
  TimetoCPA = etiquette(this, "TimetoCPA");
  Label_minutes = etiquette(this, "Label_minutes", QStringLiteral("Minutes"));
  auto* g = new QGridLayout(this);
  g->addWidget(Nom, 0, 0, 1, 3);
  g->addWidget(Informations, 1, 0, 1, 3);
  g->addWidget(DTH, 2, 0, 1, 3);
  g->addWidget(Label_collision, 3, 0);
  g->addWidget(TimetoCPA, 3, 1);
  g->addWidget(Label_minutes, 3, 2);

  // The timer is started by the owner, not here.
  Timer1.setInterval(kIntervallePurge);
  connect(&Timer1, &QTimer::timeout, this, [this] {
    if (purge) purge();
  });
}

// The table is opened or created on each call, so the labels show the latest row. An unknown name
// returns false and leaves the window and its labels as they were.
bool Tcible_radar::montrer_cible(const std::string& nom) {
  auto t = platform::Table::open_or_create(platform::resolve_path(dossier_, "bd/arpa.db"), schema_arpa());
  if (!t.locate("Nom", nom)) return false;
  setWindowTitle(QString::fromStdString(std::string(kLegendeCibleRadar) + ": " + nom));
  Nom->setText(QString::fromStdString(t.as_string("Nom")));
  Informations->setText(QString::fromStdString(t.as_string("Informations")));
  DTH->setText(QString::fromStdString(t.as_string("DTH")));
  TimetoCPA->setText(QString::fromStdString(nombre_virgule(t.as_float("TimetoCPA"))));
  show();
  raise();
  return true;
}

}  // namespace corvel::alvo::targets::ui
