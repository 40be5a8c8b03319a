/*
 * Lists the boats and the shore station as two editable grids backed by the tables "bd/boîtier.DB"
 * and "bd/serveur.db" under the folder, and writes each edited cell straight back to its table.
 * The constructor builds the widgets and reads the station row, but the boat grid stays empty
 * until relire is called. Adding, removing and editing a boat all go through the table and then
 * re-read the grid. relire blocks the grid's signals, so a re-read never emits navire_choisi;
 * ajouter and supprimer emit it themselves afterwards.
 */
#include "repetiteurs/ui/tboitier.hpp"

#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cstdio>
#include <exception>
#include <optional>

#include "platform/paths.hpp"
#include "platform/table.hpp"
#include "repetiteurs/navires.hpp"

namespace corvel::repetiteurs {

Tboitier::Tboitier(std::filesystem::path dossier, Mode mode, QWidget* parent)
    : QWidget(parent),
      dossier_(std::move(dossier)),
      table_(platform::resolve_path(dossier_, "bd/boîtier.DB")),
      serveur_(platform::resolve_path(dossier_, "bd/serveur.db")),
      mode_(mode) {
  setObjectName(QStringLiteral("boitier"));
  setAutoFillBackground(true);
  auto* l = new QVBoxLayout(this);
  Grille = new QTableWidget(this);
  Grille->setSelectionBehavior(QAbstractItemView::SelectRows);
  Grille->setSelectionMode(QAbstractItemView::SingleSelection);
  Grille->verticalHeader()->hide();
  l->addWidget(Grille);
  auto* ligne = new QHBoxLayout;
  NouveauNom = new QLineEdit(this);
  NouveauNom->setMaxLength(20);
  NouveauNom->setPlaceholderText(QStringLiteral("Nom du navire"));
  Ajouter = new QPushButton(QStringLiteral("Ajouter"), this);
  Supprimer = new QPushButton(QStringLiteral("Supprimer"), this);
  ligne->addWidget(NouveauNom);
  ligne->addWidget(Ajouter);
  ligne->addWidget(Supprimer);
  l->addLayout(ligne);
  l->addWidget(new QLabel(QStringLiteral("Station"), this));
  Station = new QTableWidget(1, 0, this);
  Station->verticalHeader()->hide();
  Station->setFixedHeight(60);
  l->addWidget(Station);
  // relire_station blocks Station's signals while it refills the row, so this handler runs only
  // for edits the user types.
  connect(Station, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) { station_modifiee(it); });
  relire_station();
  Connexion = new QPushButton(QStringLiteral("Connexion au boîtier OVANTIR"), this);
  l->addWidget(Connexion);
  connect(Ajouter, &QPushButton::clicked, this, [this] { ajouter(); });
  connect(Supprimer, &QPushButton::clicked, this, [this] { supprimer(); });
  connect(Connexion, &QPushButton::clicked, this, [this] { emit connexion_demandee(); });
  // relire blocks Grille's signals while it fills the grid, so modifie runs only for the user's
  // own edits and never writes back what was just read.
  connect(Grille, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) { modifie(it); });
  // A change of the current boat by the user is the boat choice.
  connect(Grille, &QTableWidget::currentCellChanged, this, [this](int r, int, int avant, int) {
    // r >= 0 skips the moment when clear() leaves no current row, and r != avant ignores moves
    // between columns of the same row.
    if (r != avant && r >= 0) emit navire_choisi(Grille->item(r, 0)->text());
  });
}

std::string Tboitier::navire_courant() const {
  const int r = Grille->currentRow();
  // Gives an empty string when no row is current or the row has no first-column item.
  return r < 0 || !Grille->item(r, 0) ? std::string() : Grille->item(r, 0)->text().toStdString();
}

void Tboitier::colonnes_boitier(bool visibles) {
  for (int c = 1; c < Grille->columnCount(); ++c) Grille->setColumnHidden(c, !visibles);
  // With the box columns shown, the name column is 104 pixels wide; with them hidden, it takes 390
  // pixels.
  Grille->setColumnWidth(0, visibles ? 104 : 390);
}

void Tboitier::relire(const std::string& navire) {
  // The blocker lasts to the end of the method, so clear, insert and setCurrentCell fire neither
  // itemChanged nor currentCellChanged.
  const QSignalBlocker bloque(Grille);
  Grille->clear();
  const auto schema = schema_boitier();
  Grille->setColumnCount(static_cast<int>(schema.fields.size()));
  QStringList entetes;
  for (const auto& f : schema.fields) entetes << QString::fromStdString(f.name);
  Grille->setHorizontalHeaderLabels(entetes);
  Grille->setRowCount(0);
  try {
    auto t = platform::Table::open_or_create(table_, schema);
    // The loop stops at end of table or at once when the table has no records.
    for (t.first(); !t.eof() && !t.is_empty(); t.next()) {
      const int r = Grille->rowCount();
      Grille->insertRow(r);
      for (int c = 0; c < static_cast<int>(schema.fields.size()); ++c) {
        auto* it = new QTableWidgetItem(QString::fromStdString(t.as_string(schema.fields[c].name)));
        // Column 0 holds the Identification value that modifie and supprimer pass to locate, so it
        // is made read-only.
        if (c == 0) it->setFlags(it->flags() & ~Qt::ItemIsEditable);
        Grille->setItem(r, c, it);
      }
    }
  } catch (const std::exception& e) {
    // A table that cannot be opened leaves headers and no rows, so choisi below stays -1 and no
    // row is selected.
    std::fprintf(stderr, "repetiteurs: boîtier.DB : %s\n", e.what());
  }
  // Example: with rows "A", "B", "C" and navire "B", Normal mode selects row 1, while a missing or
  // empty name stays on row 0. Any other mode always selects row 0. If a name appears twice, the
  // last matching row wins.
  int choisi = Grille->rowCount() > 0 ? 0 : -1;
  if (mode_ == Mode::Normal)
    for (int r = 0; r < Grille->rowCount(); ++r)
      if (Grille->item(r, 0)->text().toStdString() == navire) choisi = r;
  if (choisi >= 0) Grille->setCurrentCell(choisi, 0);
}

void Tboitier::ajouter() {
  // Trimmed, so "  Nord " is checked and stored as "Nord".
  const std::string nom = NouveauNom->text().trimmed().toStdString();
  if (!nom_navire_valide(nom)) {
    QMessageBox::warning(this, QStringLiteral("Navires"),
                         QStringLiteral("Nom de navire refusé : ni « / », « \\ », « = », ni point en tête."));
    return;
  }
  try {
    auto t = platform::Table::open_or_create(table_, schema_boitier());
    // A duplicate is refused before append, so each name matches one record for the locate calls
    // in supprimer and modifie.
    if (t.locate("Identification", nom)) {
      QMessageBox::warning(this, QStringLiteral("Navires"), QStringLiteral("Ce navire existe déjà."));
      return;
    }
    t.append();
    t.set_string("Identification", nom);
    // A new boat's "Heure_locale/UT" field starts at 0.
    t.set_float("Heure_locale/UT", 0);
    t.post();
  } catch (const std::exception& e) {
    QMessageBox::warning(this, QStringLiteral("Navires"), QString::fromUtf8(e.what()));
    return;
  }
  NouveauNom->clear();
  // relire selects the new row with signals blocked, so the choice has to be emitted on the next
  // line.
  relire(nom);
  emit navire_choisi(QString::fromStdString(nom));
}

void Tboitier::supprimer() {
  const std::string nom = navire_courant();
  if (nom.empty()) return;
  // Emitted before the record and its traces are erased, while the boat still exists for whoever
  // listens.
  emit navire_supprime(QString::fromStdString(nom));
  try {
    auto t = platform::Table::open(table_);
    if (t.locate("Identification", nom)) t.remove();
    effacer_traces_navire(dossier_, nom);
  } catch (const std::exception& e) {
    QMessageBox::warning(this, QStringLiteral("Navires"), QString::fromUtf8(e.what()));
  }
  // An empty name lands on the first remaining row, if there is one. Since relire emits nothing,
  // the new choice is emitted on the next line.
  relire(std::string());
  if (!navire_courant().empty()) emit navire_choisi(QString::fromStdString(navire_courant()));
}

void Tboitier::relire_station() {
  const QSignalBlocker bloque(Station);
  const auto schema = schema_serveur();
  Station->setColumnCount(static_cast<int>(schema.fields.size()));
  QStringList entetes;
  for (const auto& f : schema.fields) entetes << QString::fromStdString(f.name);
  Station->setHorizontalHeaderLabels(entetes);
  // serveur.db may not exist. Both no file and an open error leave t empty, and then every cell of
  // the row is blank.
  std::optional<platform::Table> t;
  try {
    if (std::filesystem::exists(serveur_)) {
      t.emplace(platform::Table::open(serveur_));
      t->first();
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "repetiteurs: serveur.db : %s\n", e.what());
    t.reset();
  }
  for (int c = 0; c < static_cast<int>(schema.fields.size()); ++c) {
    // A cell shows a value only when the table is open, has a record and has that field; otherwise
    // it is blank. Either way the row gets one item per schema field.
    const bool lu = t && !t->is_empty() && t->has_field(schema.fields[c].name);
    Station->setItem(0, c, new QTableWidgetItem(lu ? QString::fromStdString(t->as_string(schema.fields[c].name))
                                                   : QString()));
  }
}

void Tboitier::station_modifiee(QTableWidgetItem* item) {
  const auto schema = schema_serveur();
  if (item->column() < 0 || item->column() >= static_cast<int>(schema.fields.size())) return;
  const auto& champ = schema.fields[item->column()];
  try {
    auto t = platform::Table::open_or_create(serveur_, schema);
    // The station table keeps a single record: the first edit appends it, and later edits change
    // that first record.
    if (t.is_empty()) {
      t.append();
    } else {
      t.first();
      t.edit();
    }
    // The text is cut to the field's size; for example, a size of 10 keeps only the first 10
    // characters.
    t.set_string(champ.name, item->text().left(champ.size).toStdString());
    t.post();
  } catch (const std::exception& e) {
    QMessageBox::warning(this, QStringLiteral("Station"), QString::fromUtf8(e.what()));
  }
  // The row is re-read so it shows what the table actually holds after truncation or a failed
  // write.
  relire_station();
}

void Tboitier::modifie(QTableWidgetItem* item) {
  const auto schema = schema_boitier();
  // Skips column 0, the read-only name, and any column outside the schema.
  if (item->column() <= 0 || item->column() >= static_cast<int>(schema.fields.size())) return;
  const std::string nom = Grille->item(item->row(), 0)->text().toStdString();
  const auto& champ = schema.fields[item->column()];
  try {
    auto t = platform::Table::open(table_);
    // A boat removed since the grid was filled is ignored without a message.
    if (!t.locate("Identification", nom)) return;
    t.edit();
    // A field with no declared size (0) is cut at 1000 characters.
    t.set_string(champ.name, item->text().left(champ.size > 0 ? champ.size : 1000).toStdString());
    t.post();
  } catch (const std::exception& e) {
    // A text where a number belongs: refused, the cell shows the table again.
    QMessageBox::warning(this, QStringLiteral("Navires"), QString::fromUtf8(e.what()));
    // Re-reading with the same name keeps that boat's row current.
    relire(nom);
  }
}

}  // namespace corvel::repetiteurs
