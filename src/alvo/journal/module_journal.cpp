/*
 * Connects the logbook window, the reports menu and the erase handshake to the main window. Two
 * buttons on the navigation page open the logbook window or drop the reports menu. Each report is
 * produced by a journal or routes function passed to rapport, which shows a warning on failure and
 * otherwise opens the written file. The logbook window works through a CurseurJournal that exists
 * only while the window is open, and each shown entry is posted to the repeaters. An erase goes
 * through EffacementJournal, whose answer arrives as the bus message registered in enregistrer.
 */
#include "alvo/journal/module_journal.hpp"

#include <QMessageBox>
#include <QObject>

#include <fstream>
#include <iterator>

#include "alvo/charts/panneau_carte.hpp"
#include "alvo/journal/etats.hpp"
#include "alvo/journal/image_carte.hpp"
#include "alvo/journal/schema_journal.hpp"
#include "alvo/noyau/fenetre_tx25.hpp"
#include "alvo/noyau/registre.hpp"
#include "alvo/routes/export_route.hpp"
#include "platform/bus_client.hpp"
#include "platform/qt/process_start.hpp"
#include "shared/contrats/cp1252.hpp"
#include "shared/contrats/messages.hpp"
#include "shared/date_time.hpp"

namespace corvel::alvo::journal {

namespace fs = std::filesystem;

namespace {

constexpr int kMessageAucuneRoute = 14;
// Where the reports' menu drops, in the main window's coordinates.
constexpr int kHauteurMenu = 88;

QString q(const std::string& s) { return QString::fromStdString(s); }
QString q(const fs::path& p) { return QString::fromStdString(p.string()); }

// Reads the whole file as raw bytes, so the Windows-1252 text can be converted afterwards; a file
// that cannot be opened gives an empty string.
std::string lire_octets(const fs::path& f) {
  std::ifstream in(f, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

ModuleJournal::ModuleJournal(Contexte& c, RouteAffichee route)
    : c_(c),
      route_(std::move(route)),
      contexte_qt_(std::make_unique<QObject>()),
      journal_(std::make_unique<ui::Tjournal>(&c.fenetre)),
      etats_(std::make_unique<ui::Tetats>(&c.fenetre)),
      effacement_({[] { return platform::find_window(contrats::kTitreRepetiteurs); },
                   [] {
                     // Asks the repeaters to close their logbook view before the erase.
                     Contexte::poster(contrats::kTitreRepetiteurs, contrats::vers_repetiteurs::kJournalFerme, 0, 0);
                   },
                   [this] { effacer_maintenant(); },
                   [this] {
                     // A bare refresh does nothing while the logbook window is closed.
                     if (!curseur_) return;
                     curseur_->relire();
                     afficher();
                   }}) {
  // Every connection uses this private QObject as its context, so the connections end when the
  // module destroys it.
  auto* ctx = contexte_qt_.get();
  auto& f = c_.fenetre;
  bouton_journal_ = new QPushButton(QStringLiteral("Journal de bord"));
  bouton_journal_->setObjectName(QStringLiteral("Journal"));
  TX25::ajouter_outil(f.page_navigation, bouton_journal_);
  bouton_impressions_ = new QPushButton(QStringLiteral("Sauvegardes/Impressions"));
  bouton_impressions_->setObjectName(QStringLiteral("Sauvegardes"));
  TX25::ajouter_outil(f.page_navigation, bouton_impressions_);
  QObject::connect(bouton_journal_, &QPushButton::clicked, ctx, [this] { ouvrir_journal(); });
  QObject::connect(bouton_impressions_, &QPushButton::clicked, ctx, [this] { montrer_menu(); });

  auto& e = *etats_;
  QObject::connect(e.Journal_de_bord, &QAction::triggered, ctx, [this] { imprimer_journal(); });
  QObject::connect(e.Route_active, &QAction::triggered, ctx, [this] { imprimer_route(); });
  QObject::connect(e.Marques_disponibles, &QAction::triggered, ctx, [this] { imprimer_marques(); });
  QObject::connect(e.Carte, &QAction::triggered, ctx, [this] { imprimer_carte(); });

  auto& j = *journal_;
  QObject::connect(j.Premier, &QPushButton::clicked, ctx, [this] { deplacer(&CurseurJournal::premier); });
  QObject::connect(j.Precedent, &QPushButton::clicked, ctx, [this] { deplacer(&CurseurJournal::precedent); });
  QObject::connect(j.Suivant, &QPushButton::clicked, ctx, [this] { deplacer(&CurseurJournal::suivant); });
  QObject::connect(j.Dernier, &QPushButton::clicked, ctx, [this] { deplacer(&CurseurJournal::dernier); });
  // Valider writes the typed text, then shows the entry again as stored.
  QObject::connect(j.Valider, &QPushButton::clicked, ctx, [this] {
    garder_informations();
    afficher();
  });
  // Annuler drops any edit by showing the stored entry again.
  QObject::connect(j.Annuler, &QPushButton::clicked, ctx, [this] { afficher(); });
  QObject::connect(j.Effacer, &QPushButton::clicked, ctx, [this] {
    // The box is opened with open(), not exec(): the answer arrives through finished, and the box
    // deletes itself once closed.
    auto* boite = new QMessageBox(QMessageBox::Question, QStringLiteral("Effacer le journal"),
                                  QStringLiteral("Voulez vous vraiment effacer le journal?"),
                                  QMessageBox::Yes | QMessageBox::No, journal_.get());
    boite->setObjectName(QStringLiteral("Question_effacer"));
    boite->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(boite, &QMessageBox::finished, contexte_qt_.get(), [this, boite](int) {
      // Only the Yes button starts the erase; No or closing the box does nothing.
      if (boite->clickedButton() == boite->button(QMessageBox::Yes)) effacer_confirme();
    });
    boite->open();
  });
  // Closing the window drops the cursor and, with it, the open table.
  j.fermeture = [this] { fermer_table(); };
}

// Cleared first, so the window closing as the members are destroyed does not call back into the
// module.
ModuleJournal::~ModuleJournal() { journal_->fermeture = nullptr; }

std::vector<TableInstallation> ModuleJournal::tables() { return {{"journal.db", schema_journal}}; }

void ModuleJournal::enregistrer(Registre& r) {
  // The repeaters' answer to the erase request, or a bare refresh.
  r.message(contrats::vers_alvo::kRafraichirJournal, [this](const platform::BusMessage&) -> std::int64_t {
    effacement_.reponse();
    return 1;
  });
  r.fermeture("journal de bord", [this] { journal_->close(); });
}

bool ModuleJournal::entree_auto() {
  const auto& n = c_.navire;
  // The ship's position, ground length and direction and the current time make up the entry; the
  // releve callback runs after it.
  return journal::entree_auto(c_.mode, c_.dossier, n.nom, c_.fichiers.historique,
                              {n.position.latitude, n.position.longitude, n.fond.longueur, n.fond.direction,
                               shared::DateTime::now()},
                              releve);
}

// ---- the logbook window ----

void ModuleJournal::ouvrir_journal() {
  try {
    // A new cursor is made on each opening, so rows added meanwhile are seen. If the table cannot
    // be opened, a warning is shown and the window stays hidden.
    curseur_ = std::make_unique<CurseurJournal>(fichier_journal(c_.dossier), c_.navire.nom);
  } catch (const std::exception& e) {
    alerter(QStringLiteral("Journal de bord"), QString::fromUtf8(e.what()));
    return;
  }
  journal_->Label_nom->setText(q(c_.navire.nom));
  // Under the main window's tab strip.
  auto* barre = c_.fenetre.onglets;
  // The window is placed at the bottom left corner of the tab strip, in screen coordinates.
  journal_->move(barre->mapToGlobal(QPoint(0, barre->height())));
  afficher();
  journal_->show();
  journal_->raise();
}

void ModuleJournal::afficher() {
  if (!curseur_) return;
  // indice and compte let the window show the entry's place among the ship's entries. When
  // numero() is 0 there is no entry, and nothing is posted to the repeaters.
  journal_->afficher(curseur_->entree(), curseur_->indice(), curseur_->compte());
  // The repeaters' log window shows the same record.
  if (curseur_->numero() > 0)
    Contexte::poster(contrats::kTitreRepetiteurs, contrats::vers_repetiteurs::kVersJournaux, 0, curseur_->numero());
}

void ModuleJournal::garder_informations() {
  // Nothing is written unless the window reports a change.
  if (!curseur_ || !journal_->modifie()) return;
  try {
    curseur_->ecrire_informations(journal_->Edit_informations->text().toStdString());
  } catch (const std::exception& e) {
    // A failed write only shows a warning; the move or redisplay that called it still goes ahead.
    alerter(QStringLiteral("Journal de bord"), QString::fromUtf8(e.what()));
  }
}

void ModuleJournal::deplacer(void (CurseurJournal::*mouvement)()) {
  if (!curseur_) return;
  // A typed text is kept when the user moves on, as a data-aware form does.
  garder_informations();
  const int avant = curseur_->numero();
  (curseur_.get()->*mouvement)();
  // Redisplays when the entry changed, or when the window still holds an edit, which the redisplay
  // replaces with the stored text.
  if (curseur_->numero() != avant || journal_->modifie()) afficher();
}

void ModuleJournal::fermer_table() { curseur_.reset(); }

void ModuleJournal::effacer_confirme() {
  // EffacementJournal either asks the repeaters and waits, or erases at once through
  // effacer_maintenant.
  effacement_.demande();
  redessiner();
}

void ModuleJournal::effacer_maintenant() {
  // The table is closed before rows are deleted. Afterwards one new automatic entry is written, so
  // the ship's logbook restarts with that entry, except in fleet mode.
  fermer_table();
  try {
    raz_journal(c_.dossier, c_.navire.nom);
    entree_auto();
  } catch (const std::exception& e) {
    alerter(QStringLiteral("Effacer le journal"), QString::fromUtf8(e.what()));
  }
  // The window is closed even when the erase failed.
  journal_->close();
  redessiner();
}

void ModuleJournal::redessiner() {
  if (c_.redessiner) c_.redessiner();
}

// ---- reports ----

void ModuleJournal::alerter(const QString& legende, const QString& texte, bool annuler) {
  // The box is non-modal and deletes itself when closed. With annuler it also offers Cancel, but
  // the answer is not read.
  auto* boite = new QMessageBox(QMessageBox::Warning, legende, texte,
                                annuler ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok, &c_.fenetre);
  boite->setAttribute(Qt::WA_DeleteOnClose);
  boite->open();
}

void ModuleJournal::montrer_fichier(const fs::path& fichier) {
  // The desktop's document viewer is tried first. Only when that fails is the report shown in the
  // module's own window, as a picture for ".bmp" and as converted text otherwise.
  if (platform::open_document(fichier.string())) return;
  // No viewer on this desktop: the report is shown here.
  if (fichier.extension() == ".bmp")
    etats_->montrer_image(q(fichier), QImage(q(fichier)));
  else
    etats_->montrer_texte(q(fichier), q(contrats::cp1252_to_utf8(lire_octets(fichier))));
}

template <class F>
void ModuleJournal::rapport(F ecrire) {
  fs::path fichier;
  try {
    // Any std::exception from the writer becomes a warning, and no file is opened.
    fichier = ecrire();
  } catch (const std::exception& e) {
    alerter(QStringLiteral("Sauvegardes/Impressions"), QString::fromUtf8(e.what()));
    return;
  }
  montrer_fichier(fichier);
}

void ModuleJournal::imprimer_journal() {
  rapport([this] { return journal::imprimer_journal(c_.dossier, c_.navire.nom); });
}

void ModuleJournal::imprimer_route() {
  const auto& course = route_();
  // With an empty route nothing is written, and a stored message is shown through informer
  // instead.
  if (course.count() == 0) {
    c_.informer(kMessageAucuneRoute);
    return;
  }
  rapport([this, &course] { return routes::exporter_route(course, c_.vue.carte(), c_.dossier); });
}

void ModuleJournal::imprimer_marques() {
  rapport([this] { return journal::imprimer_marques(c_.dossier); });
}

void ModuleJournal::imprimer_carte() {
  rapport([this] {
    // When a vector-image provider is set and returns a picture, that picture is written to its
    // own file in place of the raster chart.
    if (image_vectorielle) {
      const QImage vectorielle = image_vectorielle();
      if (!vectorielle.isNull()) return ecrire_image_carte(c_.dossier, vectorielle, kFichierImageVectorielle);
    }
    // The picture at the size of the image control the user sees.
    const auto* controle = c_.fenetre.zone_carte->findChild<charts::ImageCarte*>();
    // Without the image control, the view size stored in the chart is used.
    const QSize taille = controle ? controle->size()
                                  : QSize(c_.vue.carte().vue_largeur, c_.vue.carte().vue_hauteur);
    return ecrire_image_carte(c_.dossier, image_controle(c_.vue.image(), taille.width(), taille.height()));
  });
}

void ModuleJournal::imprimer_releves(const fs::path& table) {
  // An empty path means no archive was chosen; the warning offers Cancel, but either answer ends
  // here.
  if (table.empty()) {
    alerter(QStringLiteral("Impression relevés"), QStringLiteral("Pas d'archive sélectionnée"), true);
    return;
  }
  rapport([this, &table] { return journal::imprimer_releves(c_.dossier, table, c_.navire.nom); });
}

void ModuleJournal::montrer_menu() {
  auto& f = c_.fenetre;
  // The menu's left edge is the button's x within the page plus the page's offset in the main
  // window. Its top is always kHauteurMenu.
  const int gauche = bouton_impressions_->x() + f.page_navigation->mapTo(&f, QPoint(0, 0)).x();
  etats_->PopupMenu1->popup(f.mapToGlobal(QPoint(gauche, kHauteurMenu)));
}

}  // namespace corvel::alvo::journal
