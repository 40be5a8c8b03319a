#pragma once
// Tflog: the logs of the current boat, one tab per table (events, logbook,
// readings, the strip's sessions), each opened on its last row. Only
// "Action_corrective" and "Remarques" are editable; no row can be added.
#include <QTabWidget>
#include <QTableWidget>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "repetiteurs/jetons.hpp"
#include "repetiteurs/journaux.hpp"

namespace corvel::repetiteurs {

class Tflog : public QWidget {
  Q_OBJECT

 public:
  Tflog(std::filesystem::path dossier, Mode mode, std::function<std::string()> navire, QWidget* parent);

  // Every tab read again; tab 0 selected.
  void relire();
  // Message 1225: type 0 or 3 the logbook, 1 or 2 the readings, at the record.
  void montrer_enregistrement(std::int64_t type, std::int64_t numero);
  int onglet_de(TableJournal t) const;
  QTableWidget* vue(TableJournal t) const;

  QTabWidget* onglets;

 private:
  void remplir(std::size_t i);
  void modifie(std::size_t i, QTableWidgetItem* item);

  std::filesystem::path dossier_;
  Mode mode_;
  std::function<std::string()> navire_;
  std::vector<SourceJournal> sources_;
  std::vector<VueTable> vues_;
  std::vector<QTableWidget*> grilles_;
};

}  // namespace corvel::repetiteurs
