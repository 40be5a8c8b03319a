#pragma once
// Tvoile "Répétiteurs": the strip docked to the right edge of the screen. A
// column of ten picture tabs chooses a gauge page or folds the strip; the
// main window is told by message 1124 how wide it may be.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/bus_message.hpp"
#include "platform/ini_file.hpp"
#include "platform/process_lookup.hpp"
#include "repetiteurs/connexion.hpp"
#include "repetiteurs/disposition.hpp"
#include "repetiteurs/jetons.hpp"
#include "repetiteurs/pages.hpp"

namespace corvel::repetiteurs {

class VueJauge;
class TConfiguration;
class TAlarmes;
class Tflog;
class Tboitier;
class TPCMAR;
class LiaisonBoitier;

struct OptionsVoile {
  std::filesystem::path dossier;  // the data directory
  Mode mode = Mode::Normal;
  Ecran ecran;                    // the screen the strip docks on
};

class Tvoile : public QWidget {
  Q_OBJECT

 public:
  explicit Tvoile(OptionsVoile options);  // FormCreate
  ~Tvoile() override;

  // The program's message hook.
  std::int64_t message(const platform::BusMessage& m);

  void TabControl1Change(int onglet);
  // Message 1228: the gauges of the page shown, from the newest history rows.
  void rafraichir();

  int onglet() const { return onglet_; }
  int etiquette_page() const { return tag_; }  // energy 1, weather 2, engines 3, route 4, else 0
  const Disposition& disposition() const { return disposition_; }
  int maximum() const { return maximum_; }
  QString titre() const { return titre_->text(); }
  QString navire() const { return Navire->text(); }
  std::vector<VueJauge*> jauges_montrees() const;
  VueJauge* vue(std::string_view cle) const;
  int ouvertures_table() const { return ouvertures_; }
  bool page_grisee() const { return page_grisee_; }

  // The form's own controls, by their names.
  QTabBar* TabControl1;
  QLineEdit* Navire;
  QLabel* Image3;
  QPushButton* BitBtn2;
  QComboBox* ComboBox1;
  QPushButton* b_gsm;
  QPushButton* Quitter;
  TConfiguration* Configuration;
  TAlarmes* Alarmes;
  Tflog* flog;
  Tboitier* Navires;
  // The boat choice (the boat window's current row changed).
  void choisir_navire(const QString& nom);
  // The I/O box window, while open.
  TPCMAR* boitier() const { return boitier_.get(); }
  // The I/O box itself, watched while the strip runs.
  LiaisonBoitier& liaison_boitier() const { return *liaison_boitier_; }
  void ouvrir_boitier();

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  void FormShow();
  void FormClose();
  void construire_page(const DefinitionPage& d);
  void replier(bool vevizode);
  void cacher_fenetres();
  // A management window shown inside the strip, the main window beside it.
  void montrer_fenetre(QWidget* w, int haut = kHautTitre);
  void appliquer(const Disposition& d);
  void placer_colonne();
  void cacher_jauges();
  void dire_largeur(int largeur, int wparam);
  void relire_choix();
  void carte_sponsor();
  void ComboBox1Change(const QString& nom);
  void BitBtn2Click();
  void b_gsmClick();
  std::string jeton() const;
  platform::ProgramSearch recherche() const;
  void griser_page(bool g);

  OptionsVoile o_;
  platform::IniFile sponsor_;
  JournalConnexion connexion_;
  int maximum_ = 8;
  int marge_ = 5;
  int onglet_ = -1;
  int tag_ = 0;
  int ouvertures_ = 0;
  bool montre_ = false;
  bool ferme_ = false;
  bool page_grisee_ = false;
  double delai_perime_ = 180.0;
  Disposition disposition_;
  std::set<std::string> choix_;
  std::vector<VueJauge*> vues_;
  std::vector<VueJauge*> montrees_;
  QLabel* titre_;
  QWidget* colonne_;
  QTimer perime_;
  std::unique_ptr<LiaisonBoitier> liaison_boitier_;  // before its window: outlives it
  std::unique_ptr<TPCMAR> boitier_;
  QTimer premier_choix_;
  QTimer attente_alvo_;
  void ovantir(bool connecter);
};

}  // namespace corvel::repetiteurs
