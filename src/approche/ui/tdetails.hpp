#pragma once
// Tdetails, the window "Vevizode": the scale controls over the radar view,
// the waypoint panel, the panel "ALARME DETECTION" and the settings of the
// steady-bearing check. It redraws on message 1124 from alvo_exe.
#include <QWidget>

#include <cstdint>
#include <filesystem>
#include <memory>

#include "approche/approche.hpp"
#include "approche/jeton.hpp"
#include "platform/bus_message.hpp"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QSoundEffect;
class QSpinBox;

namespace corvel::platform {
class Registry;
}

namespace corvel::approche::ui {

class VueRadar;

struct Taille {
  int largeur = 0;
  int hauteur = 0;
};

class Tdetails : public QWidget {
  Q_OBJECT

 public:
  Tdetails(std::filesystem::path dossier, Forme forme, Taille ecran, platform::Registry& registre,
           QWidget* parent = nullptr);
  ~Tdetails() override;

  std::int64_t message(const platform::BusMessage& m);
  // Reads the settings and places the docked form; then shows the window.
  void montrer();
  // One redraw; false when it was skipped (a table busy or unreadable).
  bool redessiner();

  const Scene& scene() const;
  int redessins() const { return redessins_; }
  int redessins_sautes() const { return sautes_; }
  int sons_demandes() const { return sons_; }
  bool alarme_visible() const;
  QColor couleur_alarme() const;
  const Reglages& reglages() const { return reglages_; }

 private:
  void construire();
  void choisir_echelle(int bouton);
  void barre_changee(int position);
  void ouvrir_reglages();
  void valider_reglages();
  void afficher_panneau_wp(const Scene& sc);
  void jouer_alarme();

  std::filesystem::path dossier_;
  Forme forme_;
  Taille ecran_;
  platform::Registry& registre_;
  Approche approche_;
  Reglages reglages_;
  int redessins_ = 0, sautes_ = 0, sons_ = 0;
  bool rouge_vif_ = false;
  bool echelle_auto_en_cours_ = false;

  QWidget* panneau_echelle_ = nullptr;
  QButtonGroup* boutons_ = nullptr;
  QScrollBar* barre_ = nullptr;
  QLabel* rayon_ = nullptr;
  QCheckBox* marques_ = nullptr;
  QCheckBox* alarme_detection_ = nullptr;
  QPushButton* parametres_ = nullptr;
  QGroupBox* groupe_ = nullptr;
  QSpinBox* ecart_relevement_ = nullptr;
  QSpinBox* ecart_dth_ = nullptr;
  QLabel* wp_latitude_ = nullptr;
  QLabel* wp_longitude_ = nullptr;
  QLabel* wp_route_ = nullptr;
  VueRadar* vue_ = nullptr;
  QLabel* alarme_ = nullptr;
  std::unique_ptr<QSoundEffect> son_;
};

}  // namespace corvel::approche::ui
