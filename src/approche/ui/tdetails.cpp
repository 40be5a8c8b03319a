/*
 * Builds and drives the Vevizode window. It has a scale panel with five radio choices, a scrollbar
 * and two check boxes, a hidden settings group, a waypoint panel, and the radar view with an alarm
 * label floating over it. Each redraw gathers the controls into OptionsRedessin and asks Approche
 * for a Scene using the current Reglages. It then updates the radius text, the waypoint panel and
 * the view, and blinks the alarm when the scene calls for it. Reglages are loaded by montrer and
 * reloaded after OK; before montrer runs, the Reglages defaults apply.
 */
#include "approche/ui/tdetails.hpp"

#include <QAudioDevice>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMediaDevices>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSoundEffect>
#include <QSpinBox>
#include <QUrl>
#include <QVBoxLayout>

#include <cstdio>

#include "approche/echelle.hpp"
#include "approche/ui/vue_radar.hpp"
#include "platform/paths.hpp"
#include "platform/registry.hpp"
#include "platform/table.hpp"
#include "shared/contrats/messages.hpp"

namespace corvel::approche::ui {

namespace {

constexpr int kBoutonAuto = 0;
// Miles for each radio button id: id 0 is Auto and its entry is never used, and ids 1 to 4 give 1,
// 5, 10 and 20 nm.
constexpr int kMilles[] = {0, 1, 5, 10, 20};
const QColor kRougeSombre(215, 0, 0);
constexpr const char* kFichierSon = "sons/alarme.wav";

QString texte(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

Tdetails::Tdetails(std::filesystem::path dossier, Forme forme, Taille ecran, platform::Registry& registre,
                   QWidget* parent)
    : QWidget(parent),
      dossier_(std::move(dossier)),
      forme_(forme),
      ecran_(ecran),
      registre_(registre),
      approche_(dossier_) {
  setObjectName(QStringLiteral("Tdetails"));
  setWindowTitle(texte(std::string(contrats::kTitreVevizode)));
  Qt::WindowFlags f = Qt::Window | Qt::WindowStaysOnTopHint;
  // The docked form has no frame; the floating form keeps its title bar.
  if (forme_ == Forme::Amarree) f |= Qt::FramelessWindowHint;
  setWindowFlags(f);
  construire();
  const auto fichier_son = platform::resolve_path(dossier_, kFichierSon);
  // No output device: no effect object, so that nothing opens an audio stream.
  if (!QMediaDevices::audioOutputs().isEmpty() && std::filesystem::is_regular_file(fichier_son)) {
    son_ = std::make_unique<QSoundEffect>();
    son_->setSource(QUrl::fromLocalFile(QString::fromStdString(fichier_son.string())));
  }
}

Tdetails::~Tdetails() = default;

void Tdetails::construire() {
  auto* colonne = new QVBoxLayout(this);
  colonne->setContentsMargins(0, 0, 0, 0);
  colonne->setSpacing(0);

  panneau_echelle_ = new QWidget(this);
  panneau_echelle_->setObjectName(QStringLiteral("PanelEchelle"));
  // Without auto-fill, the palette's Window colour set below would not be painted.
  panneau_echelle_->setAutoFillBackground(true);
  QPalette pal = panneau_echelle_->palette();
  pal.setColor(QPalette::Window, QColor(159, 183, 192));
  panneau_echelle_->setPalette(pal);
  auto* haut = new QVBoxLayout(panneau_echelle_);
  haut->setContentsMargins(4, 2, 4, 2);
  haut->setSpacing(1);
  // One text whose spacing lines up its labels with the five buttons beneath.
  auto* legende = new QLabel(QStringLiteral("Auto    1    5   10  20nm"), panneau_echelle_);
  legende->setObjectName(QStringLiteral("LabelEchelles"));
  haut->addWidget(legende);
  auto* ligne_boutons = new QHBoxLayout;
  boutons_ = new QButtonGroup(this);
  const char* noms[] = {"Auto", "Echelle1", "Echelle5", "Echelle10", "Echelle20"};
  for (int i = 0; i < 5; ++i) {
    auto* b = new QRadioButton(panneau_echelle_);
    b->setObjectName(QString::fromLatin1(noms[i]));
    // Each button's id is its index, which choisir_echelle uses to index kMilles, and which makes
    // id 0 the Auto choice.
    boutons_->addButton(b, i);
    ligne_boutons->addWidget(b);
  }
  rayon_ = new QLabel(panneau_echelle_);
  // An ignored horizontal size policy keeps a long radius text from widening the narrow window.
  rayon_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  rayon_->setObjectName(QStringLiteral("Rayon"));
  ligne_boutons->addWidget(rayon_, 1);
  haut->addLayout(ligne_boutons);
  barre_ = new QScrollBar(Qt::Horizontal, panneau_echelle_);
  barre_->setObjectName(QStringLiteral("ScrollBar1"));
  // The bar uses the same position range as position_bouton and the scene's position, both from
  // echelle.hpp.
  barre_->setRange(kPositionMini, kPositionMaxi);
  barre_->setToolTip(QStringLiteral("Ajuster l'échelle"));
  haut->addWidget(barre_);
  auto* ligne_cases = new QHBoxLayout;
  marques_ = new QCheckBox(QStringLiteral("Marques"), panneau_echelle_);
  marques_->setObjectName(QStringLiteral("Marques"));
  alarme_detection_ = new QCheckBox(QStringLiteral("Alarme détection"), panneau_echelle_);
  alarme_detection_->setObjectName(QStringLiteral("AlarmeDetection"));
  parametres_ = new QPushButton(QStringLiteral("..."), panneau_echelle_);
  parametres_->setObjectName(QStringLiteral("Parametres"));
  parametres_->setToolTip(QStringLiteral("Détection risque de collision"));
  parametres_->setFixedWidth(28);
  ligne_cases->addWidget(marques_);
  ligne_cases->addWidget(alarme_detection_);
  ligne_cases->addWidget(parametres_);
  haut->addLayout(ligne_cases);

  groupe_ = new QGroupBox(QStringLiteral("Détection risque de collision"), panneau_echelle_);
  groupe_->setObjectName(QStringLiteral("GroupeDetection"));
  auto* g = new QVBoxLayout(groupe_);
  // Each spin box's range 0..maxi matches the bounds that ecrire_detection clamps to.
  auto ligne_reglage = [&](const QString& libelle, const char* nom, int maxi, const QString& unite) {
    auto* l = new QHBoxLayout;
    l->addWidget(new QLabel(libelle, groupe_));
    auto* s = new QSpinBox(groupe_);
    s->setObjectName(QString::fromLatin1(nom));
    s->setRange(0, maxi);
    s->setSuffix(unite);
    l->addWidget(s);
    g->addLayout(l);
    return s;
  };
  ecart_relevement_ = ligne_reglage(QStringLiteral("Contrôle du relèvement"), "ecart_relevement",
                                    kEcartRelevementMaxi, QStringLiteral(" °"));
  ecart_dth_ = ligne_reglage(QStringLiteral("Fréquence du contrôle"), "ecart_dth", kEcartDthMaxi, QStringLiteral(" s"));
  auto* ok = new QPushButton(QStringLiteral("OK"), groupe_);
  ok->setObjectName(QStringLiteral("OK"));
  g->addWidget(ok);
  // The group stays hidden until the "..." button opens it.
  groupe_->hide();
  haut->addWidget(groupe_);
  colonne->addWidget(panneau_echelle_);

  auto* panneau_wp = new QWidget(this);
  panneau_wp->setObjectName(QStringLiteral("PanelWp"));
  // Two lines: the window is 302 pixels wide when docked.
  auto* wp = new QGridLayout(panneau_wp);
  wp->setContentsMargins(4, 1, 4, 1);
  wp->setVerticalSpacing(0);
  wp_latitude_ = new QLabel(panneau_wp);
  wp_latitude_->setObjectName(QStringLiteral("WpLatitude"));
  wp_longitude_ = new QLabel(panneau_wp);
  wp_longitude_->setObjectName(QStringLiteral("WpLongitude"));
  wp_route_ = new QLabel(panneau_wp);
  wp_route_->setObjectName(QStringLiteral("RouteASuivre"));
  for (auto* l : {wp_latitude_, wp_longitude_, wp_route_})
    l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  wp->addWidget(wp_latitude_, 0, 0);
  wp->addWidget(wp_longitude_, 0, 1);
  wp->addWidget(wp_route_, 1, 0, 1, 2);
  colonne->addWidget(panneau_wp);

  vue_ = new VueRadar(this);
  vue_->setMinimumSize(100, 100);
  colonne->addWidget(vue_, 1);

  // As a child of the view, the alarm label overlays the view's top-left corner without taking
  // layout space.
  alarme_ = new QLabel(QStringLiteral("ALARME DETECTION"), vue_);
  alarme_->setObjectName(QStringLiteral("AlarmeDetectionPanel"));
  alarme_->setAlignment(Qt::AlignCenter);
  alarme_->setAutoFillBackground(true);
  alarme_->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
  alarme_->setGeometry(4, 4, 150, 18);
  alarme_->hide();

  // idClicked comes only from clicks, so the setChecked call at the end of construction triggers
  // no redraw.
  connect(boutons_, &QButtonGroup::idClicked, this, &Tdetails::choisir_echelle);
  connect(barre_, &QScrollBar::valueChanged, this, &Tdetails::barre_changee);
  connect(parametres_, &QPushButton::clicked, this, &Tdetails::ouvrir_reglages);
  connect(ok, &QPushButton::clicked, this, &Tdetails::valider_reglages);
  connect(marques_, &QCheckBox::toggled, this, [this] { redessiner(); });

  // Auto is the starting choice, and the bar stays hidden while Auto is selected.
  boutons_->button(kBoutonAuto)->setChecked(true);
  barre_->hide();
}

void Tdetails::montrer() {
  reglages_ = lire_reglages(registre_);
  if (forme_ == Forme::Amarree) {
    // Docked, the window sits at the top of the screen, 360 px in from its right edge; on a 1920
    // px screen that puts it at x 1560.
    setGeometry(ecran_.largeur - 360, 0, 302, 314);
  } else {
    resize(302, 314);
  }
  show();
  redessiner();
}

std::int64_t Tdetails::message(const platform::BusMessage& m) {
  // Only kRedessiner triggers a redraw; every message returns 0.
  if (m.msg == contrats::vers_vevizode::kRedessiner) redessiner();
  return 0;
}

void Tdetails::choisir_echelle(int bouton) {
  // In Auto the scale comes from the scene, and redessiner writes it back into the bar.
  if (bouton == kBoutonAuto) {
    barre_->hide();
    redessiner();
    return;
  }
  barre_->show();
  const int p = position_bouton(kMilles[bouton]);
  // If the bar is already at the button's position, setValue would emit no valueChanged, so this
  // calls the redraw directly; otherwise barre_changee performs it.
  if (barre_->value() == p)
    redessiner();
  else
    barre_->setValue(p);
}

void Tdetails::barre_changee(int) {
  // Skips the redraw while redessiner itself moves the bar in Auto, since that would otherwise
  // start a second, nested redraw.
  if (!echelle_auto_en_cours_) redessiner();
}

void Tdetails::ouvrir_reglages() {
  // The "..." button hides while the group is open, and the spin boxes start from the settings now
  // in use.
  parametres_->hide();
  ecart_relevement_->setValue(reglages_.ecart_relevement);
  ecart_dth_->setValue(reglages_.ecart_dth);
  groupe_->show();
}

void Tdetails::valider_reglages() {
  try {
    ecrire_detection(registre_, ecart_relevement_->value(), ecart_dth_->value());
    // Reading back after the write leaves reglages_ holding the stored, clamped values. If either
    // call throws, reglages_ is kept and the group still closes.
    reglages_ = lire_reglages(registre_);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Vevizode: réglages non enregistrés : %s\n", e.what());
  }
  groupe_->hide();
  parametres_->show();
}

const Scene& Tdetails::scene() const { return vue_->scene(); }
bool Tdetails::alarme_visible() const { return alarme_->isVisible(); }
QColor Tdetails::couleur_alarme() const { return alarme_->palette().color(QPalette::Window); }

void Tdetails::afficher_panneau_wp(const Scene& sc) {
  // Without a waypoint, all three labels are emptied.
  if (!sc.wp) {
    wp_latitude_->clear();
    wp_longitude_->clear();
    wp_route_->clear();
    return;
  }
  wp_latitude_->setText(texte(sc.wp->latitude));
  wp_longitude_->setText(texte(sc.wp->longitude));
  wp_route_->setText(QStringLiteral("Route à suivre : ") + texte(sc.wp->relevement) + QStringLiteral("  ") +
                     texte(sc.wp->distance));
}

void Tdetails::jouer_alarme() {
  // Every request is counted, even when there is no sound object or it is in error.
  ++sons_;
  if (son_ && son_->status() != QSoundEffect::Error) son_->play();
}

bool Tdetails::redessiner() {
  // Hidden first, so the alarm shows only when this redraw's scene raises it; a skipped redraw
  // also leaves it hidden.
  alarme_->hide();
  OptionsRedessin o;
  o.automatique = boutons_->checkedId() == kBoutonAuto;
  o.position = barre_->value();
  o.marques = marques_->isChecked();
  o.largeur = vue_->width();
  o.hauteur = vue_->height();
  Scene sc;
  try {
    sc = approche_.redessiner(o, reglages_);
  } catch (const std::exception& e) {
    // A table busy past its wait or unreadable: this redraw is skipped.
    ++sautes_;
    std::fprintf(stderr, "Vevizode: dessin sauté : %s\n", e.what());
    return false;
  }
  ++redessins_;
  // In Auto the bar follows the scene's position, and the flag keeps barre_changee from redrawing
  // again.
  if (o.automatique) {
    echelle_auto_en_cours_ = true;
    barre_->setValue(sc.position);
    echelle_auto_en_cours_ = false;
  }
  rayon_->setText(QStringLiteral("Rayon : ") + texte(sc.rayon));
  afficher_panneau_wp(sc);
  // Read before the scene is moved into the view.
  const bool alarme = sc.alarme();
  vue_->montrer(std::move(sc));
  if (alarme) {
    // Each alarming redraw switches between bright red and kRougeSombre, so successive redraws
    // make the label blink.
    rouge_vif_ = !rouge_vif_;
    QPalette pal = alarme_->palette();
    pal.setColor(QPalette::Window, rouge_vif_ ? QColor(Qt::red) : kRougeSombre);
    alarme_->setPalette(pal);
    alarme_->show();
    alarme_->raise();
    // The panel shows in any case; the sound plays only when "Alarme détection" is checked.
    if (alarme_detection_->isChecked()) jouer_alarme();
  }
  return true;
}

}  // namespace corvel::approche::ui
