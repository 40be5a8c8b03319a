/*
 * Ties the track drawing and the record details window to the program's cycle, chart layers and
 * menus. Each cycle step adds the ship's position to the recent track. The Trace layer draws that
 * track, rebuilding it from the track file after a full redraw. The Releves layer draws the
 * history track, rereading its source only when it is marked stale or when the file's size or time
 * has changed. Setters for source, archive, spacing and interval only mark the history stale. The
 * points drawn are kept so that a chart click can open a record's details, and the Analyse action
 * keeps that window on the newest history row.
 */
#include "alvo/track/module_track.hpp"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QToolButton>

#include "alvo/noyau/fenetre_tx25.hpp"
#include "alvo/noyau/registre.hpp"
#include "alvo/track/dessin_traces.hpp"
#include "platform/bus_client.hpp"
#include "platform/ini_file.hpp"
#include "platform/table.hpp"
#include "shared/contrats/messages.hpp"

namespace corvel::alvo::track {

namespace fs = std::filesystem;
using shared::DateTime;

namespace {

const QString kLegendeReleves = QStringLiteral("Visualiser les relevés");

// The first and last "Date" of a readings table; nothing when it has no
// readable date.
std::optional<Periode> dates_extremes(const fs::path& table) {
  // A missing file, or one with no rows or no Date field, gives nothing before any date is parsed;
  // an unparsable first or last date also gives nothing.
  if (!fs::exists(table)) return std::nullopt;
  auto t = platform::Table::open(table);
  if (t.is_empty() || !t.has_field("Date")) return std::nullopt;
  t.first();
  const auto premiere = DateTime::from_table_text(t.as_string("Date"));
  t.last();
  const auto derniere = DateTime::from_table_text(t.as_string("Date"));
  if (!premiere || !derniere) return std::nullopt;
  return Periode{*premiere, *derniere};
}

}  // namespace

// reglages_ is declared before recente_, so it is already moved in when the track's length is
// read; with no length setting the track holds 500.
ModuleTrace::ModuleTrace(Contexte& c, interaction::ModuleInteraction& souris, ReglagesTrace reglages)
    : c_(c),
      souris_(souris),
      reglages_(std::move(reglages)),
      recente_(reglages_.longueur_trace ? reglages_.longueur_trace() : 500),
      intervalle_(intervalle_initial(DateTime::now())),
      mess_date_(std::make_unique<ui::Tmess_date>(&c.fenetre)),
      deftrace_(std::make_unique<ui::Tdeftrace>(&c.fenetre)) {
  // Closing the window stops the refresh timer and unchecks Analyse with its signals blocked, so
  // analyse_cochee does not run and close the window a second time.
  mess_date_->ferme = [this] {
    timer_analyse_.stop();
    if (analyse_) {
      const QSignalBlocker b(analyse_);
      analyse_->setChecked(false);
    }
  };
  // mess_date_ is the context object of these connections, so they end when the window is
  // destroyed with this module.
  QObject::connect(mess_date_->Bouton, &QToolButton::clicked, mess_date_.get(), [this] { bouton_details(); });
  deftrace_->valide = [this](const Intervalle& i) { set_intervalle(i); };
  deftrace_->ferme = [this] { redessiner(); };

  timer_analyse_.setInterval(5000);
  QObject::connect(&timer_analyse_, &QTimer::timeout, mess_date_.get(), [this] { rafraichir_analyse(); });
  timer_repetiteurs_.setSingleShot(true);
  timer_repetiteurs_.setInterval(1000);
  QObject::connect(&timer_repetiteurs_, &QTimer::timeout, mess_date_.get(), [this] {
    // One second after the request, the record is posted only if the repeaters' window exists by
    // then; otherwise the request is dropped.
    if (platform::find_window(contrats::kTitreRepetiteurs)) poster_journaux();
  });

  // The returned flag tells whether the click hit a drawn history point.
  souris_.clic_point_releve = [this](interaction::Point p) { return clic(p.x, p.y); };

  // "Analyse" of the chart's pop-up menu.
  analyse_ = souris_.menus().carte->addAction(QStringLiteral("Analyse"));
  analyse_->setObjectName(QStringLiteral("Analyse"));
  analyse_->setCheckable(true);
  QObject::connect(analyse_, &QAction::toggled, mess_date_.get(), [this](bool coche) { analyse_cochee(coche); });
}

ModuleTrace::~ModuleTrace() {
  // The menus outlive the modules (they belong to the main window): what
  // calls back into this module goes with it.
  delete analyse_;
}

void ModuleTrace::redessiner() {
  if (c_.redessiner) c_.redessiner();
}

void ModuleTrace::enregistrer(Registre& r) {
  r.pas(EtapeCycle::Historique, "trace", [this](EtatCycle&) {
    // Another ship's wake is not this one's: the table was emptied with the change.
    if (c_.navire.nom != navire_trace_) recente_.vider();
    navire_trace_ = c_.navire.nom;
    // The length setting is read at every cycle, so a change applies from the next position on.
    if (reglages_.longueur_trace) recente_.set_longueur(reglages_.longueur_trace());
    recente_.ajouter(c_.navire.position);
  });
  r.calque(charts::Etape::Trace, [this](charts::ContexteCalque& k) {
    // Rebuilt from the table after a full redraw, once the track is shown.
    if (k.carte.redessiner) trace_a_relire_ = true;
    if (!k.options.trace) return;
    if (trace_a_relire_) {
      trace_a_relire_ = false;
      try {
        // A table error is reported and the track is drawn as it stands in memory.
        recente_.reconstruire(c_.fichiers.trace);
      } catch (const platform::TableError& e) {
        if (c_.signaler) c_.signaler(e.what());
      }
    }
    dessiner_trace_recente(k, recente_);
  });
  r.calque(charts::Etape::Releves, [this](charts::ContexteCalque& k) { dessiner_historique(k); });
  r.demarrage([this] {
    // The spacing setting is applied once, at start-up; an unreadable text keeps the default
    // spacing and is reported along with the text.
    if (reglages_.espacement && !set_espacement(reglages_.espacement()) && c_.signaler)
      c_.signaler("Distance minimum entre 2 points illisible : " + reglages_.espacement());
    // A control station shows the ships' readings from the start.
    if (c_.mode == Mode::Flotte) choisir_source(SourceTrace::RelevesEnCours);
  });
}

// ---- history track ----

void ModuleTrace::choisir_source(SourceTrace s) {
  // Fleet mode has no logbook track, so that choice falls back to none.
  if (s == SourceTrace::Journal && c_.mode == Mode::Flotte) s = SourceTrace::Aucun;
  if (s == SourceTrace::Archive && !archive_) {
    auto* box = new QMessageBox(QMessageBox::Information, kLegendeReleves,
                                QStringLiteral("Veuillez sélectionner une archive"), QMessageBox::Ok, &c_.fenetre);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // open() keeps the box non-modal, and WA_DeleteOnClose frees it once it is dismissed.
    box->open();
    s = SourceTrace::Aucun;
  }
  source_ = s;
  try {
    platform::IniFile sponsor(c_.chemin("sponsor.ini"));
    switch (s) {
      case SourceTrace::RelevesEnCours:
        // The chosen table's path goes into sponsor.ini under Journal/Releves; the live readings
        // clear both bounds of the interval.
        sponsor.write_string("Journal", "Releves", table_type(kTypeReleves).string());
        intervalle_ = {};
        break;
      case SourceTrace::Archive:
        sponsor.write_string("Journal", "Releves", archive_->string());
        // An archive's interval becomes its first and last dated rows; if these cannot be read,
        // the current interval stays.
        if (const auto d = dates_extremes(*archive_)) intervalle_ = {d->first, d->second};
        break;
      case SourceTrace::Journal:
        intervalle_ = {};
        break;
      case SourceTrace::Aucun:
        break;
    }
  } catch (const std::exception& e) {
    // A failure to write the settings is reported, but the source stays chosen and the track is
    // still redrawn.
    if (c_.signaler) c_.signaler(e.what());
  }
  historique_perime_ = true;
  redessiner();
}

void ModuleTrace::selectionner_archive(const fs::path& fichier) {
  std::optional<Periode> dates;
  std::string navire;
  try {
    dates = dates_extremes(fichier);
    if (dates) {
      auto t = platform::Table::open(fichier);
      t.first();
      // The ship's name comes from the first row's Identification field and stays blank when the
      // table lacks it.
      if (t.has_field("Identification")) navire = t.as_string("Identification");
    }
  } catch (const std::exception&) {
    // Any error while opening or reading the file counts as an archive without dates.
    dates.reset();
  }
  if (!dates) {
    // An empty or foreign file would only give an empty track.
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Sélection d'une archive"),
                                QStringLiteral("Pas de relevé daté dans ") + QString::fromStdString(fichier.string()),
                                QMessageBox::Ok, &c_.fenetre);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
    return;
  }
  // Before start-up has finished the archive is taken without asking. After that, the user
  // confirms it against the ship and the span, and Cancel keeps the previous archive.
  if (c_.demarree && c_.demarree()) {
    const QString texte = QStringLiteral("Relevés du navire:  ") + QString::fromStdString(navire) +
                          QStringLiteral("\n        Du ") + QString::fromStdString(dates->first.to_short_text()) +
                          QStringLiteral("\n        Au ") + QString::fromStdString(dates->second.to_short_text());
    if (QMessageBox::question(&c_.fenetre, QStringLiteral("Sélection d'une archive"), texte,
                              QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
      return;
  }
  archive_ = fichier;
  // With the archive source active, choosing it again rewrites sponsor.ini and resets the interval
  // to the new archive's span; otherwise the archive waits until it is chosen.
  if (source_ == SourceTrace::Archive) choisir_source(SourceTrace::Archive);
}

bool ModuleTrace::set_espacement(std::string_view texte) {
  const auto e = lire_espacement(texte);
  if (!e) return false;
  espacement_ = *e;
  // Only marks the history stale; the reread happens at the next draw of the Releves layer.
  historique_perime_ = true;
  return true;
}

void ModuleTrace::set_intervalle(const Intervalle& i) {
  intervalle_ = i;
  historique_perime_ = true;
}

void ModuleTrace::set_periode_analyse(const std::optional<Periode>& p) {
  analyse_periode_ = p;
  // Only the colours depend on the span, so the history is redrawn from memory without being
  // marked stale.
  redessiner();
}

void ModuleTrace::ouvrir_deftrace() { deftrace_->ouvrir(intervalle_); }

ModuleTrace::EtatFichier ModuleTrace::etat_source() const {
  EtatFichier e;
  e.table = table_type(type_source(source_));
  e.navire = c_.navire.nom;
  std::error_code ec;
  // A failure reads as size 0 and a default time, so a missing file compares equal at the next
  // check instead of throwing.
  auto lire = [&ec](const fs::path& f, std::uintmax_t& taille, fs::file_time_type& date) {
    taille = fs::file_size(f, ec);
    if (ec) taille = 0;
    date = fs::last_write_time(f, ec);
    if (ec) date = {};
  };
  lire(e.table, e.taille, e.date);
  // A second file, the table path with "-wal" appended, is checked the same way, so a change to
  // either one triggers a reread.
  lire(fs::path(e.table).concat("-wal"), e.taille_wal, e.date_wal);
  return e;
}

void ModuleTrace::relire_historique() {
  historique_perime_ = false;
  // Cleared first, so a source that fails to read draws no track instead of the previous one.
  historique_.clear();
  if (source_ == SourceTrace::Aucun) return;
  try {
    lu_ = etat_source();
    historique_ = lire_trace_historique({lu_.table, lu_.navire, intervalle_, espacement_});
    // A successful read forgets the last error, so the same error is reported again if it comes
    // back.
    erreur_signalee_.clear();
  } catch (const std::exception& e) {
    // A damaged source draws no track; told once, not at every refresh.
    if (erreur_signalee_ != e.what() && c_.signaler) c_.signaler(e.what());
    erreur_signalee_ = e.what();
  }
}

void ModuleTrace::dessiner_historique(charts::ContexteCalque& k) {
  dessines_.clear();
  if (source_ == SourceTrace::Aucun) return;
  // Reread when a setter marked the history stale, or when the table, its "-wal" file or the ship
  // has changed since the last read.
  if (historique_perime_ || !(etat_source() == lu_)) relire_historique();
  OptionsHistorique o;
  // Labels go on the first point for the logbook or in fleet mode, and on every point in fleet
  // mode; an archive gets no segment to the ship.
  o.etiquette_premier = source_ == SourceTrace::Journal || c_.mode == Mode::Flotte;
  o.etiquettes_toutes = c_.mode == Mode::Flotte;
  o.segment_navire = source_ != SourceTrace::Archive;
  o.analyse = analyse_periode_;
  dessines_ = dessiner_trace_historique(k, historique_, o);
}

// ---- record details ----

fs::path ModuleTrace::table_type(int type) const {
  switch (type) {
    case kTypeReleves: return c_.chemin("bd/releves.db");
    // With no archive selected, type 2 falls back to the live readings table.
    case kTypeArchive: return archive_ ? *archive_ : c_.chemin("bd/releves.db");
    case kTypeJournal: return c_.chemin("bd/journal.db");
    case kTypeHistorique: return c_.chemin("bd/historique.db");
    default: throw ErreurDetails("Type d'enregistrement inconnu : " + std::to_string(type));
  }
}

bool ModuleTrace::clic(int x, int y) {
  // dessines_ holds only the points of the last Releves layer pass, so when nothing was drawn
  // nothing can be hit.
  const auto numero = point_touche(dessines_, x, y);
  if (!numero) return false;
  // A click takes over from the Analyse view: its timer stops and the action is unchecked without
  // firing analyse_cochee, which would otherwise close the window that is about to be filled.
  timer_analyse_.stop();
  {
    const QSignalBlocker b(analyse_);
    analyse_->setChecked(false);
  }
  montrer_details(type_source(source_), *numero, true);
  return true;
}

void ModuleTrace::montrer_details(int type, int numero, bool avec_bouton) {
  type_montre_ = type;
  // Kept for the picture button and for the message to the repeaters.
  numero_montre_ = numero;
  if (c_.mode == Mode::Flotte) {
    bouton_details();
    return;
  }
  std::optional<EnregistrementDetails> e;
  try {
    // A number outside the table throws ErreurDetails, and its message is shown in a non-modal
    // box.
    e = lire_enregistrement(table_type(type), numero);
  } catch (const std::exception& ex) {
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Pas d'information"),
                                QString::fromStdString(ex.what()), QMessageBox::Ok, &c_.fenetre);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
    return;
  }
  if (!e) return;  // no rows: nothing to show
  // With no polar speed setting, the polar arrow has length 0.
  mess_date_->remplir(*e, reglages_.vitesse_polaire ? reglages_.vitesse_polaire(*e) : 0.0);
  mess_date_->Bouton->setVisible(avec_bouton);
  mess_date_->adjustSize();
  // At the left screen edge, 30 pixels below the top of the chart picture.
  const QScreen* ecran = c_.fenetre.screen();
  const int gauche = ecran ? ecran->geometry().left() : 0;
  mess_date_->move(gauche, c_.fenetre.zone_carte->mapToGlobal(QPoint(0, 0)).y() + 30);
  mess_date_->show();
  mess_date_->raise();
}

void ModuleTrace::poster_journaux() {
  platform::post_message(contrats::kTitreRepetiteurs, contrats::vers_repetiteurs::kVersJournaux, type_montre_,
                         numero_montre_);
}

void ModuleTrace::bouton_details() {
  // History rows and the state before any record was shown (type 0) have nothing to send.
  if (type_montre_ == kTypeHistorique || type_montre_ == 0) return;
  if (platform::find_window(contrats::kTitreRepetiteurs)) {
    poster_journaux();
    return;
  }
  // Otherwise the navigation button is clicked, and the one-shot timer tries to post a second
  // later.
  c_.fenetre.centrale_navigation->click();
  timer_repetiteurs_.start();
}

void ModuleTrace::analyse_cochee(bool coche) {
  if (coche) {
    // Number 0 reads the last row, so the window follows the newest history record; the timer
    // refreshes it every 5 seconds.
    montrer_details(kTypeHistorique, 0, false);
    timer_analyse_.start();
  } else {
    timer_analyse_.stop();
    mess_date_->close();
  }
}

// Reread at each tick, so rows added since the last one show up.
void ModuleTrace::rafraichir_analyse() { montrer_details(kTypeHistorique, 0, false); }

}  // namespace corvel::alvo::track
