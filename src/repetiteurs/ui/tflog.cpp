/*
 * Shows the current boat's logs, one tab per source from sources_journaux. The logbook is left out
 * in fleet mode, so tab indices may differ from TableJournal values; onglet_de maps one to the
 * other. remplir reads a source for the boat that navire_ returns, keeps the result in vues_ and
 * rebuilds that grid. An edit is written against that kept view and the tab is then read again.
 */
#include "repetiteurs/ui/tflog.hpp"

#include <QHeaderView>
#include <QVBoxLayout>

#include <cstdio>
#include <exception>

#include "platform/ini_file.hpp"
#include "platform/paths.hpp"

namespace corvel::repetiteurs {

Tflog::Tflog(std::filesystem::path dossier, Mode mode, std::function<std::string()> navire, QWidget* parent)
    : QWidget(parent), dossier_(std::move(dossier)), mode_(mode), navire_(std::move(navire)) {
  setObjectName(QStringLiteral("flog"));
  setAutoFillBackground(true);
  auto* l = new QVBoxLayout(this);
  onglets = new QTabWidget(this);
  l->addWidget(onglets);
  const std::string releves = platform::IniFile(platform::resolve_path(dossier_, "sponsor.ini"))
                                  .read_string("Journal", "Releves", "");
  for (auto& s : sources_journaux(dossier_, releves)) {
    // The fleet station keeps no logbook of its own.
    if (mode_ == Mode::Flotte && s.table == TableJournal::JournalBord) continue;
    sources_.push_back(std::move(s));
  }
  const char* const titres[] = {"Alarmes", "Journal de bord", "Releves", "Connexion"};
  for (std::size_t i = 0; i < sources_.size(); ++i) {
    auto* g = new QTableWidget(onglets);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->verticalHeader()->setDefaultSectionSize(20);
    connect(g, &QTableWidget::itemChanged, this, [this, i](QTableWidgetItem* it) { modifie(i, it); });
    grilles_.push_back(g);
    // The title is picked by the TableJournal value, so that value must index one of the four
    // titles.
    onglets->addTab(g, QString::fromUtf8(titres[static_cast<int>(sources_[i].table)]));
  }
  // One view per tab, filled by remplir.
  vues_.resize(sources_.size());
}

int Tflog::onglet_de(TableJournal t) const {
  for (std::size_t i = 0; i < sources_.size(); ++i)
    if (sources_[i].table == t) return static_cast<int>(i);
  return -1;
}

QTableWidget* Tflog::vue(TableJournal t) const {
  const int i = onglet_de(t);
  return i < 0 ? nullptr : grilles_[i];
}

void Tflog::remplir(std::size_t i) {
  auto* g = grilles_[i];
  // Without the blocker, each new item would fire itemChanged and write back through modifie.
  const QSignalBlocker bloque(g);
  try {
    vues_[i] = lire_journal(sources_[i], navire_());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "repetiteurs: %s\n", e.what());
    // A failed read shows an empty tab rather than the previous rows.
    vues_[i] = VueTable{};
  }
  const auto& v = vues_[i];
  g->clear();
  g->setColumnCount(static_cast<int>(v.colonnes.size()));
  g->setRowCount(static_cast<int>(v.lignes.size()));
  QStringList entetes;
  for (const auto& c : v.colonnes) entetes << QString::fromStdString(c);
  g->setHorizontalHeaderLabels(entetes);
  for (int r = 0; r < static_cast<int>(v.lignes.size()); ++r)
    for (int c = 0; c < static_cast<int>(v.colonnes.size()); ++c) {
      auto* it = new QTableWidgetItem(QString::fromStdString(v.lignes[r][c]));
      // Only the view's colonne_modifiable column stays editable.
      if (c != v.colonne_modifiable) it->setFlags(it->flags() & ~Qt::ItemIsEditable);
      g->setItem(r, c, it);
    }
  g->resizeColumnsToContents();
  g->horizontalHeader()->setStretchLastSection(true);
  // The last row is selected, so the tab opens on the newest entry.
  if (!v.lignes.empty()) g->selectRow(static_cast<int>(v.lignes.size()) - 1);
}

void Tflog::relire() {
  for (std::size_t i = 0; i < sources_.size(); ++i) remplir(i);
  onglets->setCurrentIndex(0);
}

void Tflog::montrer_enregistrement(std::int64_t type, std::int64_t numero) {
  // Types 1 and 2 map to readings and any other type to the logbook; types outside 0 to 3 return
  // on the next line.
  const TableJournal t = (type == 1 || type == 2) ? TableJournal::Releves : TableJournal::JournalBord;
  if (type < 0 || type > 3) return;
  const int i = onglet_de(t);
  if (i < 0) return;
  onglets->setCurrentIndex(i);
  remplir(static_cast<std::size_t>(i));
  // A record number outside the table leaves the selection on the last row.
  if (numero >= 1 && numero <= grilles_[i]->rowCount()) grilles_[i]->selectRow(static_cast<int>(numero - 1));
}

void Tflog::modifie(std::size_t i, QTableWidgetItem* item) {
  bool ecrit = false;
  try {
    // The kept view vues_[i] lets modifier_journal resolve the grid row against the rows it was
    // filled from.
    ecrit = modifier_journal(sources_[i], navire_(), vues_[i], item->row(), item->text().toStdString());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "repetiteurs: %s\n", e.what());
  }
  if (!ecrit) std::fprintf(stderr, "repetiteurs: ligne disparue entre-temps, relue\n");
  // The tab is re-read in every case, so the cell shows what is stored, including after a failed
  // write.
  remplir(i);
}

}  // namespace corvel::repetiteurs
