#pragma once
// What every gauge window shares: its place in the page table, the page's
// colours, its label, and how a value that is stale, missing or unreadable
// is shown (greyed, blank, or marked invalid).
#include <QColor>
#include <QString>
#include <QWidget>

#include <filesystem>

#include "repetiteurs/pages.hpp"
#include "repetiteurs/releve.hpp"

class QPainter;

namespace corvel::repetiteurs {

inline constexpr int kLargeurJauge = 230;
inline constexpr int kHauteurJauge = 240;
inline const QString kTiret = QStringLiteral("\u2014");

class VueJauge : public QWidget {
  Q_OBJECT

 public:
  VueJauge(const Jauge& definition, std::filesystem::path dossier, QWidget* parent);

  const Jauge& definition() const { return def_; }
  void configurer(QColor fond, QColor texte);
  // Takes its values from the refresh.
  virtual void mettre_a_jour(const Releve& r) = 0;
  // The main text shown ("12,6 v", "—" when there is no value).
  QString texte() const { return texte_; }
  Etat etat() const { return etat_; }
  // The whole page greys when the main program stops refreshing.
  void griser(bool g);
  bool grisee() const { return grise_ || etat_ == Etat::Perimee; }

 protected:
  void paintEvent(QPaintEvent*) override;
  virtual void dessiner(QPainter& p) = 0;
  QColor couleur_trait() const;  // the page's text colour, grey when stale
  QColor couleur_aiguille() const;
  // Whether a needle or bar is drawn at all.
  bool montrer_valeur() const { return etat_ == Etat::Fraiche || etat_ == Etat::Perimee; }
  void poser(Etat e, QString texte);

  const Jauge& def_;
  std::filesystem::path dossier_;
  QColor fond_ = Qt::white, texte_couleur_ = Qt::black;

 private:
  QString texte_;
  Etat etat_ = Etat::Absente;
  bool grise_ = false;
};

// The widget of a gauge kind.
VueJauge* creer_vue(const Jauge& definition, const std::filesystem::path& dossier, QWidget* parent);

}  // namespace corvel::repetiteurs
