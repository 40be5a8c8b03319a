#pragma once
// The window "Alvo GRIB": the GRIB file opened, its time step, the validity
// and the number of points written to "gribdata.db". Closing it, by its close
// box or by WM_CLOSE, ends the program: alvo_exe starts it again when
// "Fichiers GRIB" is ticked again, and nothing lingers unseen.
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <optional>

#include "grib/lecture_grib.hpp"

namespace corvel::grib::ui {

class FenetreGrib : public QWidget {
  Q_OBJECT

 public:
  // `dossier`: where "gribdata.db" is written; `ecrit` is called after each
  // table written.
  FenetreGrib(std::filesystem::path dossier, std::function<void()> ecrit, QWidget* parent = nullptr);

  // Imports `fichier` at `echeance` (the first step when empty). False, with
  // the reason shown and the old table kept, when it cannot.
  bool ouvrir(const std::filesystem::path& fichier, std::optional<long> echeance = {});
  // Closes the window (WM_CLOSE), which ends the program.
  void terminer();
  // What closing the window does after it is gone: the program's end.
  std::function<void()> fin = [] { QCoreApplication::quit(); };

  const QString& erreur() const { return erreur_; }
  QLabel* etiquette_fichier = nullptr;
  QComboBox* echeance = nullptr;
  QLabel* etiquette_validite = nullptr;
  QLabel* etiquette_points = nullptr;
  QLabel* etat = nullptr;
  QPushButton* bouton_ouvrir = nullptr;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void choisir_fichier();
  void montrer(const ChampVent& champ);

  std::filesystem::path dossier_;
  std::function<void()> ecrit_;
  std::filesystem::path fichier_;
  QString erreur_;
  bool remplissage_ = false;
};

}  // namespace corvel::grib::ui
