#include "alvo/session/session.hpp"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QThread>
#include <QPixmap>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <fstream>

#include "alvo/aide/module_aide.hpp"
#include "alvo/chartlink/module_chartlink.hpp"
#include "alvo/vectorielle/module_vectorielle.hpp"
#include "alvo/vectorielle_fenetres/module_vectorielle_fenetres.hpp"
#include "alvo/charts/orthodromie.hpp"
#include "alvo/common/message_info.hpp"
#include "alvo/dessin/module_dessin.hpp"
#include "alvo/gsm/lien_gsm.hpp"
#include "alvo/intake/decodeur.hpp"
#include "alvo/journal/module_journal.hpp"
#include "alvo/intake/regles.hpp"
#include "alvo/intake/tampon.hpp"
#include "alvo/intake/transfert.hpp"
#include "alvo/navdata/marques.hpp"
#include "alvo/ownship/actualiser.hpp"
#include "alvo/ownship/affichage_wp.hpp"
#include "alvo/ownship/dessin_navire.hpp"
#include "alvo/ownship/icone_navire.hpp"
#include "alvo/ownship/triangle.hpp"
#include "alvo/ownship/schemas.hpp"
#include "alvo/parametres/masques.hpp"
#include "alvo/noyau/compas.hpp"
#include "alvo/session/installation.hpp"
#include "alvo/releves/module_releves.hpp"
#include "alvo/track/module_track.hpp"
#include "alvo/tides/module_marees.hpp"
#include "alvo/loupe/module_loupe.hpp"
#include "alvo/performance/module_performance.hpp"
#include "platform/bus_client.hpp"
#include "platform/ini_file.hpp"
#include "platform/paths.hpp"
#include "platform/process_files.hpp"
#include "platform/table_recovery.hpp"
#include "platform/qt/process_start.hpp"
#include "shared/contrats/messages.hpp"
#include "shared/contrats/nmea_txt.hpp"
#include "shared/contrats/vtrack.hpp"
#include "shared/conversion.hpp"
#include "shared/date_time.hpp"
#include "shared/registre.hpp"

namespace corvel::alvo::session {

namespace fs = std::filesystem;

namespace {

// Shows a numbered message without blocking the loop: companions' messages
// and timers go on while the box is open.
Informateur informateur_non_bloquant(QWidget** parent) {
  return [parent](int n) {
    auto* box = new QMessageBox(QMessageBox::Information, QString::fromUtf8(kLegendeMessageInfo.data()),
                                QString::fromStdString(texte_message_info(n)), QMessageBox::Ok, *parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::ApplicationModal);
    box->open();
  };
}

void poster_si_present(std::string_view titre, std::uint32_t msg, std::int64_t w = 0, std::int64_t l = 0) {
  if (platform::find_window(titre)) platform::post_message(titre, msg, w, l);
}

QSize taille_ecran() {
  auto* s = QGuiApplication::primaryScreen();
  return s ? s->size() : QSize(1024, 768);
}

QWidget* g_parent_boites = nullptr;

// Tables whose rows last one session (targets, the track): their modules
// empty them at start, so a damaged one is simply made anew.
bool table_de_session(std::string_view fichier) {
  for (std::string_view t : {"ais.db", "arpa.db", "historique.db", "trace.db"})
    if (t == fichier) return true;
  return false;
}

// A table that cannot be read as a table any more, rather than one another
// program holds or a disk that refuses: only that is set aside.
bool table_endommagee(const platform::TableError& e) {
  switch (e.fault()) {
    case platform::TableFault::Locked:
    case platform::TableFault::Io:
    case platform::TableFault::ReadOnly:
    case platform::TableFault::DiskFull: return false;
    default: return true;
  }
}

}  // namespace

Session::Session(Mode mode, fs::path dossier, QObject* parent)
    : QObject(parent),
      mode_(mode),
      dossier_(std::move(dossier)),
      marques_(dossier_),
      fichiers_(dossier_),
      vue_(dossier_, informateur_non_bloquant(&g_parent_boites)) {
  // Before anything opens a table: the tables a new installation lacks are
  // made, each with the schema its module owns, and damaged ones are made
  // anew (session data) or set aside and replaced (the user's data).
  installer_tables();
  // 1. Common folder and its templates; chart packs of the installation.
  preparer_dossier_commun(platform::common_folder(), dossier_);
  if (auto installation = shared::dossier_installation(registre_)) enregistrer_packs(registre_, *installation);
  // 3-4. An older centrale is asked to close; a new one is started when none answers.
  if (platform::find_window(kTitreCentrale)) {
    platform::post_message(kTitreCentrale, platform::kBusShow);
    platform::post_message(kTitreCentrale, platform::WM_CLOSE);
  }
  if (mode_ == Mode::Normal && !platform::find_window(kTitreCentrale))
    platform::start_program(kCommandeCentrale, dossier_);

  fenetre_ = std::make_unique<TX25>();
  g_parent_boites = fenetre_.get();
  // Wider than the screen would hide the instrument panel.
  fenetre_->setMaximumWidth(taille_ecran().width());
  boucle_ = std::make_unique<BoucleSession>(mode_, *this, this);
  navigation_ = std::make_unique<charts::NavigationCarte>(vue_, informateur_non_bloquant(&g_parent_boites));
  panneau_ = new charts::PanneauCarte(vue_, *navigation_, fenetre_->zone_carte);
  fenetre_->zone_carte->layout()->addWidget(panneau_);
  creer_modules();
  crochet_ = std::make_unique<CrochetMessages>(*boucle_, *this, CrochetMessages::Horloge{}, &registre_modules_);
  vue_.fermer = [this] { QTimer::singleShot(0, fenetre_.get(), &QWidget::close); };
  vue_.annonce_carte = [this](const std::string& nom) {
    platform::IniFile(fichier_sponsor(dossier_)).write_string("Journal", "Carte", nom);
    poster_si_present(kTitreRepetiteurs, contrats::vers_repetiteurs::kCarteSponsor);
  };
  // 5. The message hook, on the bus under the program's title.
  bus_.register_title(kTitreApplication);
  bus_.attach_window(fenetre_.get());
  bus_.set_handler([this](const platform::BusMessage& m) { return crochet_->traiter(m); });

  // 7. sponsor.ini and the caption.
  sponsor_ = lire_sponsor(dossier_, taille_ecran().width());
  fenetre_->setWindowTitle(QString::fromStdString(legende(sponsor_, mode_)));
  // 10. Registry values and the session folders.
  reglages_ = lire_reglages(registre_, mode_);
  creer_dossiers_session(dossier_);

  fenetre_->avant_fermeture = [this] { return fermer(); };
  fenetre_->reduite = [this](bool r) { reduction(r); };
  fenetre_->molette = [this](bool bas, QPoint global) {
    if (boucle_->tag_molette() == 3) return;  // locked: the position of this turn is not taken
    point_molette_ = global;
    boucle_->molette(bas);
  };
  connect(fenetre_->centrale_navigation, &QPushButton::clicked, this, [this] { demarrer_repetiteurs(); });
}

const std::vector<FicheModule>& Session::fiches_modules() {
  static const std::vector<FicheModule> fiches = {
      {"alarms", alarms::ModuleAlarmes::tables,
       [](Session& s) -> std::unique_ptr<Module> {
         auto m = std::make_unique<alarms::ModuleAlarmes>(*s.contexte_, [&s] { return s.mobile_.alarme; });
         s.alarmes_ = m.get();
         return m;
       }},
      {"intake", intake::ModuleLecture::tables,
       [](Session& s) -> std::unique_ptr<Module> {
         auto m = std::make_unique<intake::ModuleLecture>(*s.contexte_, s.reglages_.gps1);
         s.lecture_ = m.get();
         return m;
       }},
      {"targets", targets::ModuleCibles::tables,
       [](Session& s) -> std::unique_ptr<Module> {
         auto m = std::make_unique<targets::ModuleCibles>(*s.contexte_);
         s.cibles_ = m.get();
         return m;
       }},
      {"ownship", ownship::ModuleNavire::tables,
       [](Session& s) -> std::unique_ptr<Module> {
         ownship::ReglagesNavire r;
         r.longueur_trace = [&s] { return s.reglages_.longueur_trace; };
         r.pilote_inverse = [&s] { return s.sponsor_.pilote == 1; };
         r.seuils = [&s] { return parametres::seuils_armes(s.mobile_.seuils); };
         r.ecart_route = [&s](const contrats::EnregistrementVtrack& v) {
           return static_cast<double>(compas(v.navire_wp.cap, s.navire_.fond.direction).ecart);
         };
         r.journal_auto = [&s] { s.journal_auto(); };
         auto m = std::make_unique<ownship::ModuleNavire>(*s.contexte_, r);
         m->changement_navire = [&s] { s.changement_navire(); };
         s.navire_module_ = m.get();
         return m;
       }},
      {"marks", navdata::ModuleMarques::tables,
       [](Session& s) -> std::unique_ptr<Module> {
         auto m = std::make_unique<navdata::ModuleMarques>(*s.contexte_, [&s] {
           return navdata::ModuleMarques::Seuils{parametres::arme(s.mobile_.mini_pwp, parametres::Masque::Distance),
                                                parametres::arme(s.mobile_.maxi_pwp, parametres::Masque::Distance)};
         });
         s.marques_module_ = m.get();
         return m;
       }},
      {"charts", charts::ModuleCartes::tables,
       [](Session& s) -> std::unique_ptr<Module> { return std::make_unique<charts::ModuleCartes>(*s.contexte_); }},
      {"interaction", interaction::ModuleInteraction::tables,
       [](Session& s) -> std::unique_ptr<Module> {
         auto m = std::make_unique<interaction::ModuleInteraction>(*s.contexte_, *s.panneau_, *s.marques_module_,
                                                                  *s.cibles_);
         s.interaction_ = m.get();
         return m;
       }},
      {"routes", routes::ModuleRoutes::tables,
       [](Session& s) -> std::unique_ptr<Module> {
         auto m = std::make_unique<routes::ModuleRoutes>(*s.contexte_, *s.marques_module_, *s.interaction_);
         s.routes_ = m.get();
         return m;
       }},
      {"gpx", gpx::ModuleGpx::tables,
       [](Session& s) -> std::unique_ptr<Module> { return std::make_unique<gpx::ModuleGpx>(*s.contexte_); }},
      {"aide", aide::ModuleAide::tables,
       [](Session& s) -> std::unique_ptr<Module> { return std::make_unique<aide::ModuleAide>(*s.contexte_); }},
      {"dessin", dessin::ModuleDessin::tables,
       [](Session& s) -> std::unique_ptr<Module> {
         auto m = std::make_unique<dessin::ModuleDessin>(*s.contexte_, *s.interaction_);
         s.dessin_ = m.get();
         return m;
       }},
      {"parametres", parametres::ModuleParametres::tables,
       [](Session& s) -> std::unique_ptr<Module> {
         auto m = std::make_unique<parametres::ModuleParametres>(*s.contexte_, s.liens_parametres());
         s.parametres_ = m.get();
         // The alarm button opens the settings; no sound while they are shown.
         auto& alarmes = s.alarmes_->fenetre();
         alarmes.parametres_visibles = [p = m.get()] { return p->fenetre().isVisible(); };
         alarmes.montrer_parametres = [p = m.get()] { p->montrer(); };
         return m;
       }},
      {"journal", journal::ModuleJournal::tables,
       [](Session& s) -> std::unique_ptr<Module> {
         auto m = std::make_unique<journal::ModuleJournal>(
             *s.contexte_, [&s]() -> const routes::t_course& { return s.routes_->course(); });
         s.journal_ = m.get();
         return m;
       }},
      {"track", track::ModuleTrace::tables,
       [](Session& s) -> std::unique_ptr<Module> {
         track::ReglagesTrace r;
         r.longueur_trace = [&s] { return s.reglages_.longueur_trace; };
         r.espacement = [&s] { return s.reglages_.deltreleves; };
         auto m = std::make_unique<track::ModuleTrace>(*s.contexte_, *s.interaction_, std::move(r));
         s.trace_ = m.get();
         return m;
       }},
      {"mouillage", mouillage::ModuleMouillage::tables,
       [](Session& s) -> std::unique_ptr<Module> {
         auto m = std::make_unique<mouillage::ModuleMouillage>(*s.contexte_, *s.marques_module_, *s.parametres_,
                                                              *s.routes_);
         s.mouillage_ = m.get();
         return m;
       }},
      {"releves", releves::ModuleReleves::tables,
       [](Session& s) -> std::unique_ptr<Module> {
         auto m = std::make_unique<releves::ModuleReleves>(*s.contexte_, *s.journal_, *s.mouillage_,
                                                           *s.marques_module_, s.trace_);
         s.releves_ = m.get();
         return m;
       }},
      {"loupe", loupe::ModuleLoupe::tables,
       [](Session& s) -> std::unique_ptr<Module> {
         auto m = std::make_unique<loupe::ModuleLoupe>(*s.contexte_, *s.cibles_);
         s.loupe_ = m.get();
         return m;
       }},
      {"performance", performance::ModulePerformance::tables,
       [](Session& s) -> std::unique_ptr<Module> {
         return std::make_unique<performance::ModulePerformance>(*s.contexte_, platform::common_folder(), *s.loupe_,
                                                                 *s.releves_, *s.marques_module_, *s.navire_module_);
       }},
      {"tides", tides::ModuleMarees::tables,
       [](Session& s) -> std::unique_ptr<Module> {
         return std::make_unique<tides::ModuleMarees>(*s.contexte_, s.loupe_);
       }},
      {"grib", grib::ModuleGrib::tables,
       [](Session& s) -> std::unique_ptr<Module> {
         auto m = std::make_unique<grib::ModuleGrib>(*s.contexte_, *s.interaction_, s.loupe_);
         s.grib_ = m.get();
         return m;
       }},
      {"chartlink", chartlink::ModuleLienCarte::tables,
       [](Session& s) -> std::unique_ptr<Module> {
         auto m = std::make_unique<chartlink::ModuleLienCarte>(*s.contexte_);
         s.lien_carte_ = m.get();
         return m;
       }},
      {"vectorielle", vectorielle::ModuleVectorielle::tables,
       [](Session& s) -> std::unique_ptr<Module> {
         auto m = std::make_unique<vectorielle::ModuleVectorielle>(*s.contexte_, *s.lien_carte_);
         auto& sources = m->volet().sources;
         sources.route = [&s] {
           std::vector<vectorielle::WaypointVue> r;
           const auto& c = s.routes_->course();
           for (int i = 0; i < c.count(); ++i)
             r.push_back({c.noms()[static_cast<std::size_t>(i)], c.positions()[static_cast<std::size_t>(i)]});
           return r;
         };
         sources.trace = [&s] {
           const auto& p = s.trace_->trace_recente().points();
           return std::vector<shared::t_position>(p.begin(), p.end());
         };
         sources.historique = [&s] {
           std::vector<shared::t_position> r;
           for (const auto& p : s.trace_->trace_historique()) r.push_back(p.position);
           return r;
         };
         sources.marque_rapide = [&s] { return s.interaction_->marque_rapide(); };
         sources.poser_marque_rapide = [&s](const shared::t_position& p) { s.interaction_->poser_marque_rapide(p); };
         sources.cercle_approche = [&s] { return static_cast<double>(s.reglages_.cercle_approche); };
         sources.rotation_vent = [&s] { return s.navire_vent_ && s.navire_vent_->panneau_vent().Timer3.isActive(); };
         sources.dessin_navire = [&s](QPainter& p, QPointF point) {
           s.navire_module_->dessiner(p, point.toPoint(), s.vue_.options);
         };
         sources.dessins = [&s](QPainter& p, const vectorielle::VersEcranVue& v, std::optional<QPointF> navire) {
           s.dessin_->dessiner_vectoriel(p, v, navire);
         };
         sources.activer_ou_liberer = [&s](const std::string& nom) { s.interaction_->activer_ou_liberer(nom); };
         s.navire_module_->centrer_volet_vectoriel = [&s] {
           if (s.vectorielle_->volet().deux_volets()) s.vectorielle_->volet().centrer_navire();
         };
         // "Carte" of the reports saves the active pane.
         s.journal_->image_vectorielle = [&s] {
           auto& v = s.vectorielle_->volet();
           return v.actif() ? v.image_affichee() : QImage();
         };
         s.vectorielle_ = m.get();
         return m;
       }},
      {"vectorielle_fenetres", vectorielle_fenetres::ModuleVectorielleFenetres::tables,
       [](Session& s) -> std::unique_ptr<Module> {
         auto m = std::make_unique<vectorielle_fenetres::ModuleVectorielleFenetres>(*s.contexte_, s.lien_carte_->vue());
         if (s.vectorielle_) {
           m->relier(s.vectorielle_->ouvertures());
           auto& volet = s.vectorielle_->volet();
           vectorielle_fenetres::ModuleVectorielleFenetres::VueVectorielle v;
           v.vers_ecran = [&volet](const shared::t_position& p) -> std::optional<QPoint> {
             if (!volet.cartographie().valide()) return std::nullopt;
             return volet.cartographie().geo_vers_ecran(p).p.toPoint();
           };
           v.largeur_image = [&volet] { return volet.cartographie().largeur(); };
           v.origine_image = [&volet] { return volet.panneau().image->mapToGlobal(QPoint(0, 0)); };
           v.distance_cap = [&volet](const shared::t_position& a, const shared::t_position& b) {
             const auto d = vectorielle::distance_et_cap_vue(a, b, volet.cartographie());
             return vectorielle_fenetres::ui::DistanceCap{d.distance, static_cast<double>(d.cap)};
           };
           m->relier_vue(std::move(v));
         }
         return m;
       }},
      {"navire_vent", navire_vent::ModuleNavireVent::tables,
       [](Session& s) -> std::unique_ptr<Module> {
         navire_vent::LiensNavireVent l;
         l.intervalle_lecture = [&s](int ms, bool relancer) {
           auto& t = s.boucle_->timer_lecture_gps;
           if (relancer) t.stop();
           t.setInterval(ms);
           if (relancer) t.start();
         };
         l.derniere_position = [&s](const shared::t_position& p) {
           s.mobile_.derniere = p;
           ecrire_mobile(s.dossier_, s.mobile_);
         };
         l.nom_navire = [&s](const std::string& nom) {
           s.navire_.nom = nom;
           s.vue_.navire.nom = nom;
           ecrire_nom_mobile(s.dossier_, nom);
           if (s.journal_) s.journal_->journal().Label_nom->setText(QString::fromStdString(nom));
         };
         // 11. The wind settings of the last session, when they were saved.
         l.registre_vent = [&s]() -> std::optional<std::array<int, 3>> {
           if (!s.reglages_.remonte_lu) return std::nullopt;
           return std::array<int, 3>{s.reglages_.remonte, s.reglages_.vent, s.reglages_.vent_f};
         };
         auto m = std::make_unique<navire_vent::ModuleNavireVent>(*s.contexte_, *s.interaction_, std::move(l));
         s.navire_vent_ = m.get();
         return m;
       }},
  };
  return fiches;
}

std::vector<TableInstallation> tables_installation() {
  std::vector<TableInstallation> t{{"mobile.db", schema_mobile}};
  for (const auto& f : Session::fiches_modules()) {
    const auto m = f.tables();
    t.insert(t.end(), m.begin(), m.end());
  }
  return t;
}

void Session::creer_modules() {
  contexte_ = std::unique_ptr<Contexte>(new Contexte{mode_, dossier_, registre_, *fenetre_, vue_, *navigation_, navire_,
                                                     fichiers_, marques_, informateur_non_bloquant(&g_parent_boites)});
  contexte_->redessiner = [this] { redessiner(); };
  contexte_->afficher_carte = [this] { afficher_carte(); };
  contexte_->demarree = [this] { return demarree_; };
  contexte_->permis_souris = [this] { return boucle_->prendre_permis_souris(); };
  contexte_->signaler = [this](const std::string& m) { erreur_cycle(m); };
  // A few tens of milliseconds per try: man overboard writes two tables
  // and must not keep the window a tenth of a second.
  ecritures_ = std::make_unique<platform::WriteQueueQt>(platform::WriteQueue::Options{kEssaiEcritureMs});
  auto& file = ecritures_->queue();
  file.on_delayed = [this](const std::string& m) { erreur_cycle(m); };
  file.on_failed = [this](const std::string& m) { erreur_cycle(m); };
  file.on_drained = [this](const std::string& m) {
    std::fprintf(stderr, "alvo_exe: %s\n", m.c_str());
    if (fenetre_) fenetre_->statusBar()->showMessage(QString::fromStdString(m), 10000);
  };
  contexte_->ecritures = &file;
  marques_.utiliser_file(&file);

  for (const auto& f : fiches_modules()) {
    auto module = f.creer(*this);
    registre_modules_.module_courant(f.nom);
    registre_modules_.tables(f.tables());
    module->enregistrer(registre_modules_);
    modules_.push_back(std::move(module));
  }
  registre_modules_.module_courant("session");
  // The companions hear of the cycle last.
  registre_modules_.pas(EtapeCycle::Annonce, "compagnons", [this](EtatCycle&) {
    if (reglages_.gps1) poster_si_present(kTitreCentrale, contrats::vers_centrale::kRechargerRoute);
    poster_si_present(kTitreRepetiteurs, contrats::vers_repetiteurs::kRafraichirJauges);
    poster_si_present(kTitreVevizode, contrats::vers_vevizode::kRedessiner);
  });
  for (auto& c : registre_modules_.calques()) vue_.ajouter_calque(c.etape, c.calque);
  // The modules' entries of the menu bar, menu by menu in registration order.
  for (const auto& e : registre_modules_.menus()) {
    QMenu* menu = nullptr;
    for (auto* a : fenetre_->menuBar()->actions())
      if (a->menu() && a->text() == e.menu) menu = a->menu();
    if (!menu) menu = fenetre_->menuBar()->addMenu(e.menu);
    auto* action = menu->addAction(e.texte);
    action->setObjectName(e.nom_objet);
    connect(action, &QAction::triggered, this, [this, f = e.action] {
      try {
        f();
      } catch (const std::exception& ex) {
        erreur_cycle(ex.what());
      }
    });
  }
}

// Each step stands alone: a table held by another program in one step (the
// AIS table, the history) must not keep the later ones, the alarms among
// them, from running, nor stop the GPS timer.
void Session::executer(EtapeCycle premiere, EtapeCycle derniere) {
  for (const auto* p : registre_modules_.pas_de(premiere, derniere)) {
    try {
      p->pas(etat_);
    } catch (const std::exception& e) {
      erreur_cycle(e.what());
    }
  }
}

Session::~Session() {
  // A module may hold on to those created before it: the last made goes first.
  while (!modules_.empty()) modules_.pop_back();
  g_parent_boites = nullptr;
}

void Session::installer_tables() {
  for (const auto& t : tables_installation()) {
    const auto f = platform::resolve_path(dossier_, "bd/" + std::string(t.fichier));
    const auto sorte = table_de_session(t.fichier) ? platform::TableKind::Scratch : platform::TableKind::User;
    try {
      const auto r = platform::repair_if_damaged(f, t.schema(), sorte);
      if (!r) continue;
      std::fprintf(stderr, "alvo_exe: %s\n", r->message.c_str());
      if (sorte == platform::TableKind::Scratch) continue;
      // The ship record is the settings the user knows it by.
      tables_remplacees_.push_back(t.fichier == "mobile.db" ? texte_message_info(17) + "\n" + r->message
                                                            : r->message);
    } catch (const std::exception& e) {
      erreur_cycle(e.what());
    }
  }
}

bool Session::creer() {
  // 11. Screen size.
  const QSize ecran = taille_ecran();
  if (ecran.width() < 800 || ecran.height() < 600) {
    QMessageBox::information(nullptr, QString::fromUtf8(kLegendeMessageInfo.data()),
                             QString::fromStdString(texte_message_info(16)));
    return false;
  }
  // 13-14. Markers of the last session; the GPS timer; tables are named.
  supprimer_marqueurs(dossier_);
  boucle_->timer_lecture_gps.setInterval(BoucleSession::kIntervalleGps);
  // 15. Companion messages are handled from now on.
  crochet_->set_actif(true);
  bus_.set_ready(true);
  return true;
}

void Session::montrer() {
  registre_.write_string("Software\\Corvel\\ChartPane", "ALVO", "STREAM", "0");
  // 4. Alarm switches of the ship record. A record that is a sound table but
  // not the ship record (a field missing) is set aside too; one that another
  // program holds is not: the defaults serve this session.
  try {
    mobile_ = lire_mobile(dossier_);
  } catch (const platform::TableError& e) {
    try {
      if (!table_endommagee(e)) throw;
      const auto r = platform::set_aside(fichier_mobile(dossier_), schema_mobile(), e.what());
      std::fprintf(stderr, "alvo_exe: %s\n", r.message.c_str());
      tables_remplacees_.push_back(texte_message_info(17) + "\n" + r.message);
      mobile_ = lire_mobile(dossier_);
    } catch (const std::exception& ex) {
      erreur_cycle(ex.what());
      mobile_ = FicheMobile{};
    }
  }
  fenetre_->resize(taille_ecran().width(), taille_ecran().height() - 40);
  fenetre_->move(0, sponsor_.nbr_fenetres >= 2 ? 40 : 5);
  fenetre_->show();
  if (!tables_remplacees_.empty()) {
    QStringList textes;
    for (const auto& m : tables_remplacees_) textes << QString::fromStdString(m);
    auto* box = new QMessageBox(QMessageBox::Warning, QString::fromUtf8(kLegendeMessageInfo.data()),
                                textes.join(QStringLiteral("\n\n")), QMessageBox::Ok, fenetre_.get());
    box->setObjectName(QStringLiteral("TablesRemplacees"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
  }
  suite_show();

  // 7. A chart pack waiting for its installer: start it and close.
  if (auto installation = shared::dossier_installation(registre_)) {
    if (auto pack = pack_en_attente(*installation)) {
      platform::start_program(pack->commande, pack->dossier);
      QTimer::singleShot(0, fenetre_.get(), &QWidget::close);
      return;
    }
  }
  // The modules' tables were made or repaired before the modules were
  // created (installer_tables).
  // 8. Targets and virtual points never outlive a session.
  marques_.supprimer_temporaires();
  vue_.options.echelle = reglages_.echelle;
  vue_.options.frontieres = reglages_.fron1;
  vue_.options.limit_poursuite = reglages_.limit_poursuite;
  // 13. Check boxes, the intake, the targets' purges: the modules start.
  for (const auto& f : registre_modules_.demarrages()) f();
  // "Zoom image" shows the setting and the setting follows the box.
  navigation_->zoom_image = reglages_.cartes_virtuelles;
  panneau_->zoom_image()->setChecked(reglages_.cartes_virtuelles);
  navigation_->voir_satellites = reglages_.vissat == "1";
  // 16. Fleet mode: no GPS reading, ship names shown.
  if (mode_ == Mode::Flotte) vue_.options.nom_navire = true;
  // 17. A received text of the last session is stale; first read at once.
  gsm::supprimer_texte_recu(dossier_);
  boucle_->tick_lecture_gps();
  // 18, 20. The repeaters.
  if (fenetre_->centrale_navigation->isVisible() || mode_ == Mode::Flotte) demarrer_repetiteurs();
}

void Session::suite_show() {
  // A table held by another program at start is told; the session starts
  // and the next cycle writes again.
  try {
    charger_nom(nom_navire_sponsor(dossier_));
  } catch (const std::exception& e) {
    erreur_cycle(e.what());
  }
  const QSize taille = panneau_->image()->size();
  vue_.set_taille_vue(std::max(taille.width(), 200), std::max(taille.height(), 200));
  boucle_->demarrer_journal(reglages_.freq_journal);
  demarree_ = true;
  navigation_->centrage_zoom_maxi(navire_.position);
  afficher_carte();
}

void Session::charger_nom(const std::string& nom) {
  navire_.nom = ownship::premiers_caracteres(nom, ownship::kLongueurNom);
  ecrire_nom_mobile(dossier_, navire_.nom);
  ownship::charger_navire(navire_, navire_.nom, mobile_.derniere, fichiers_);
  vue_.navire.nom = navire_.nom;
}

void Session::afficher_carte() {
  if (panneau_) panneau_->actualiser();
}

// ---- position cycle ----

// Each stage runs the steps the modules registered for it, in order.
void Session::position_flotte() { commencer_cycle(); }

void Session::demander_lecture() {
  EtatCycle demande;
  for (const auto* p : registre_modules_.pas_de(EtapeCycle::Demande, EtapeCycle::Demande)) p->pas(demande);
}

void Session::commencer_cycle() {
  etat_ = EtatCycle{};
  etat_.maintenant = shared::DateTime::now();
}

void Session::lire_instruments() {
  commencer_cycle();
  executer(EtapeCycle::Lecture, EtapeCycle::Decodage);
}

void Session::actualiser() { executer(EtapeCycle::Navire, EtapeCycle::Annonce); }

bool Session::simulation_active() const { return navire_vent_ && navire_vent_->simulation_active(); }

// A simulated cycle receives nothing: the last reading's values must not be
// applied again.
void Session::pas_simule() {
  commencer_cycle();
  navire_vent_->pas_simule(boucle_->timer_lecture_gps.interval());
}

// ---- active waypoint ----

bool Session::activer_wp(const std::string& nom) { return marques_module_->activer_wp(nom); }

void Session::liberer_wp() { marques_module_->liberer_wp(); }

const navdata::t_wp& Session::wp() const { return marques_module_->wp(); }

void Session::journal_auto() { journal_->entree_auto(); }

void Session::zoom_molette(bool zoom_avant) {
  // Around the geographic position under the pointer, else the view's centre.
  auto* image = panneau_->image();
  const QPoint local = image->mapFromGlobal(point_molette_);
  const auto p = vue_.carte().charge() && image->rect().contains(local)
                     ? vue_.carte().pixel_vers_geo(local.x(), local.y())
                     : navigation_->geo_centre();
  if (zoom_avant)
    navigation_->zoom(p, false);
  else
    navigation_->dezoom(p, false);
  afficher_carte();
  QCursor::setPos(image->mapToGlobal(QPoint(image->width() / 2 + 2, image->height() / 2 + 30)));
}

void Session::annoncer_navire_repetiteurs() {
  poster_si_present(kTitreRepetiteurs, contrats::vers_repetiteurs::kNaviresActifs);
}

void Session::erreur_cycle(const std::string& message) {
  derniere_erreur_ = message;
  std::fprintf(stderr, "alvo_exe: %s\n", message.c_str());
  if (fenetre_) fenetre_->statusBar()->showMessage(QString::fromStdString(message));
}

// ---- messages ----

void Session::disposition(int largeur, bool lancer_vevizode) {
  cibles_->ais().hide();
  if (loupe_) loupe_->fenetre().hide();
  poster_si_present(kTitreVevizode, platform::WM_CLOSE);
  fenetre_->resize(largeur, fenetre_->height());
  const bool etroite = largeur < taille_ecran().width() - 15;
  fenetre_->centrale_navigation->setVisible(!etroite);
  if (lancer_vevizode) platform::start_program(kCommandeVevizode, dossier_);
  // wParam 1 also docks the magnifier at the right of the window.
  if (lancer_vevizode && loupe_) loupe_->amarrer();
}

void Session::ouvrir_ports() {
  if (!sponsor_.ports.empty()) platform::open_document(sponsor_.ports);
}

void Session::sauver_marque_navire() {
  marques_.ecrire_marque(navire_.nom,
                         platform::resolve_path(dossier_, ownship::icone_navire(dossier_, navire_.nom, 1)).string(), -1,
                         navdata::kCalqueNavires, navire_.position,
                         "Position le " + shared::DateTime::now().to_short_text(), &calques_);
  for (int c = navdata::kPremierCalque; c <= navdata::kDernierCalque; ++c)
    if (calques_.visible(c)) vue_.options.calques[c - 1] = true;
}

void Session::changement_navire() {
  platform::IniFile ini(fichier_sponsor(dossier_));
  const std::string nom = ownship::premiers_caracteres(ini.read_string("Journal", "nom", "Sans nom"),
                                                       ownship::kLongueurNom);
  const std::string sup = ini.read_string("Journal", "Sup", "NON");
  ini.write_string("Journal", "Sup", "NON");
  if (nom != navire_.nom) {
    if (sup != "OUI") sauver_marque_navire();
    const auto avant = navire_.position;
    charger_nom(nom);
    // A ship without a row of its own is placed at its mark, else where the
    // last one was: never at 0°, 0°.
    if (!ownship::lire_position(navire_, fichiers_)) {
      const auto m = marques_.lire(navire_.nom);
      navire_.position = m ? m->position : avant;
    }
    navire_.fond = {};
    navire_.courant = {};
  }
  if (!ownship::lire_position(navire_, fichiers_)) ownship::sauver_position(navire_, fichiers_);
  // The ship's polar files, from the templates when missing.
  const auto archive = platform::resolve_path(platform::common_folder(), "Analyse/archive");
  if (navire_.nom.find_first_of("/\\") == std::string::npos) {
    const auto polaire = platform::resolve_path(archive, navire_.nom);
    const auto pol = platform::resolve_path(archive, navire_.nom + ".pol");
    if (!fs::exists(polaire)) platform::copy_file(platform::resolve_path(archive, "Navire"), polaire, false);
    if (!fs::exists(pol)) platform::copy_file(platform::resolve_path(archive, "Navire.pol"), pol, false);
  }
  journal_auto();
  navigation_->centrage_zoom_maxi(navire_.position);
  afficher_carte();
  // The vector pane too, when both panes are shown.
  if (vectorielle_ && vectorielle_->volet().deux_volets()) vectorielle_->volet().centrer_navire();
  boucle_->timer_repetiteur.start();
}

void Session::redessiner() {
  vue_.rafraichir_carte();
  afficher_carte();
}

// 1324: AlvoGrib wrote a new wind field.
void Session::redessiner_grib() {
  if (grib_) grib_->nouvelles_donnees();
  redessiner();
  if (contexte_->reappliquer_vent_grib) contexte_->reappliquer_vent_grib();
}

void Session::appel_navire() {
  const std::string nom = platform::IniFile(fichier_sponsor(dossier_)).read_string("Journal", "Nouveau", "");
  fenetre_->statusBar()->showMessage(QString::fromStdString("Appel du navire " + nom));
}

void Session::afficher_delai_lecture(int secondes) { parametres_->afficher_delai_lecture(secondes); }

// ---- settings ----

namespace {
std::array<ownship::Seuil*, parametres::NombreSeuils> champs_seuils(FicheMobile& m) {
  return {&m.mini_pwp, &m.seuils.mini_vitfond, &m.seuils.mini_vent, &m.seuils.mini_sondeur,
          &m.maxi_pwp, &m.seuils.maxi_vitfond, &m.seuils.maxi_vent, &m.seuils.maxi_sondeur};
}
}  // namespace

parametres::LiensParametres Session::liens_parametres() {
  parametres::LiensParametres l;
  l.generales = [this] {
    parametres::ValeursGenerales v;
    v.marge_droit = reglages_.marge_droit;
    v.marge_bas = reglages_.marge_bas;
    v.freq_journal = reglages_.freq_journal;
    v.controle_gps = boucle_->timer_lecture_gps.interval() / 1000;
    v.limit_poursuite = reglages_.limit_poursuite;
    v.longueur_trace = reglages_.longueur_trace;
    v.cercle_approche = reglages_.cercle_approche;
    v.ut_loc = reglages_.ut_loc;
    return v;
  };
  l.appliquer = [this](const parametres::ValeursGenerales& v, const parametres::Consequences& c) {
    appliquer_parametres(v, c);
  };
  // The cycle reads the ship record's fields each time: an edit counts at once.
  l.seuils = [this] {
    parametres::SeuilsFenetre f;
    f.alarme = mobile_.alarme;
    const auto champs = champs_seuils(mobile_);
    for (std::size_t i = 0; i < champs.size(); ++i) f.seuils[i] = *champs[i];
    return f;
  };
  l.changer_seuils = [this](const parametres::SeuilsFenetre& f) {
    mobile_.alarme = f.alarme;
    const auto champs = champs_seuils(mobile_);
    for (std::size_t i = 0; i < champs.size(); ++i) *champs[i] = f.seuils[i];
  };
  l.visibilites_depart = [this] { return reglages_.calques; };
  l.variation = [this] { return navire_module_ ? navire_module_->variation() : 0.0; };
  l.ecran = [] {
    const QSize e = taille_ecran();
    return parametres::Ecran{e.width(), e.height()};
  };
  return l;
}

void Session::appliquer_parametres(const parametres::ValeursGenerales& v, const parametres::Consequences& c) {
  reglages_.marge_droit = v.marge_droit;
  reglages_.marge_bas = v.marge_bas;
  reglages_.ut_loc = v.ut_loc;
  reglages_.freq_journal = v.freq_journal;
  boucle_->regler_journal(v.freq_journal);
  // A cycle under way keeps the timer stopped; the new interval counts from its end.
  boucle_->timer_lecture_gps.setInterval(v.controle_gps * 1000);
  reglages_.limit_poursuite = v.limit_poursuite;
  vue_.options.limit_poursuite = v.limit_poursuite;
  reglages_.cercle_approche = v.cercle_approche;
  reglages_.longueur_trace = v.longueur_trace;
  if (c.vider_trace) {
    platform::Table::open_or_create(fichiers_.trace, ownship::schema_trace()).empty();
    redessiner();
  }
}

// Fleet mode: the GSM side asks for a reading of the ship just read.
void Session::releve() {
  if (releves_) releves_->p_enregistrer();
}

void Session::supprimer_texte_gsm() { gsm::supprimer_texte_recu(dossier_); }


void Session::demarrer_repetiteurs() {
  if (!platform::find_window(kTitreRepetiteurs)) platform::start_program(commande_repetiteurs(mode_), dossier_);
}

void Session::reduction(bool reduite) {
  reduite_ = reduite;
  if (reduite) {
    poster_si_present(kTitreGrib, platform::kBusHide);
    poster_si_present(kTitreVevizode, platform::kBusHide);
    poster_si_present(kTitreRepetiteurs, platform::kBusMinimise);
    return;
  }
  poster_si_present(kTitreGrib, platform::kBusShow);
  poster_si_present(kTitreVevizode, platform::kBusShow);
  if (platform::find_window(kTitreRepetiteurs)) {
    platform::post_message(kTitreRepetiteurs, platform::kBusRestore);
  } else {
    // Without the repeaters the main window takes the whole width again.
    fenetre_->resize(taille_ecran().width(), fenetre_->height());
    fenetre_->centrale_navigation->show();
  }
}

// ---- close ----

bool Session::fermer(bool forcee) {
  if (fermeture_) return true;
  // 1. Too many readings: archive first.
  const auto releves = platform::resolve_path(dossier_, "bd/releves.db");
  if (demarree_ && !forcee && fs::exists(releves)) {
    try {
      if (platform::Table::open(releves).record_count() > 5000) {
        QMessageBox::information(fenetre_.get(), QStringLiteral("Contrôle système"),
                                 QStringLiteral("Votre fichier de relevés dépasse 5000 enregistrements\r"
                                                "Vous devez l'archiver"));
        if (releves_) releves_->ouvrir_gestion();
        return false;
      }
    } catch (const platform::TableError&) {
    }
  }
  fermeture_ = true;
  // 2. No more companion messages.
  crochet_->set_actif(false);
  bus_.set_ready(false);
  boucle_->timer_lecture_gps.stop();
  boucle_->pre_lecture.stop();
  boucle_->timer_journal.stop();
  // Each step is kept apart: a table that fails must not stop the
  // companions from being told.
  auto etape = [this](const std::function<void()>& f) {
    try {
      f();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "alvo_exe: fermeture : %s\n", e.what());
    }
  };
  if (demarree_) {
    // 3. The ship's position as a layer-9 mark.
    etape([&] { sauver_marque_navire(); });
    // 4. Positions, ship record, settings.
    etape([&] { ownship::sauver_position(navire_, fichiers_); });
    etape([&] {
      mobile_.derniere = navire_.position;
      ecrire_mobile(dossier_, mobile_);
    });
    etape([&] {
      reglages_.cartes_virtuelles = navigation_->zoom_image;
      reglages_.echelle = vue_.options.echelle;
      reglages_.fron1 = vue_.options.frontieres;
      // The readings window writes the spacing it was given at once.
      reglages_.deltreleves =
          registre_.read_string(platform::kKeyCorvel, platform::kSectionAlvo, "deltreleves", reglages_.deltreleves);
      // The magnifier writes its own place when it moves or closes.
      for (auto [nom, valeur] : {std::pair{"toploupe", &reglages_.toploupe}, std::pair{"leftloupe", &reglages_.leftloupe},
                                 std::pair{"widthloupe", &reglages_.widthloupe},
                                 std::pair{"heightloupe", &reglages_.heightloupe}})
        *valeur = registre_.read_integer(platform::kKeyCorvel, platform::kSectionAlvo, nom, *valeur);
      reglages_.freq_lecture_gps = boucle_->timer_lecture_gps.interval() / 1000;
      reglages_.declinaison = parametres_->declinaison();
      reglages_.calques = parametres_->visibilites();
      ecrire_reglages(registre_, reglages_);
    });
  }
  // 5-7. centrale releases its ports, then ends; the companions close.
  poster_si_present(kTitreCentrale, contrats::vers_centrale::kLibererPorts);
  etape([&] { ecrire_sponsor_fermeture(dossier_, sponsor_); });
  poster_si_present(kTitreCentrale, contrats::vers_centrale::kTerminer);
  for (auto titre : {kTitreGrib, kTitreRepetiteurs, kTitreVevizode}) poster_si_present(titre, platform::WM_CLOSE);
  // The modules' own close steps: no target or alarm window stays.
  for (const auto& f : registre_modules_.fermetures()) etape(f.f);
  // 8. The writes that waited for a held table get a last chance; those
  // that still cannot land are named, never dropped silently.
  etape([&] { signaler_ecritures_perdues(forcee); });
  return true;
}

void Session::signaler_ecritures_perdues(bool forcee) {
  if (!ecritures_) return;
  auto& file = ecritures_->queue();
  QElapsedTimer attente;
  attente.start();
  while (file.pending() > 0 && attente.elapsed() < kAttenteEcrituresFermeture) {
    file.retry();
    if (file.pending() > 0) QThread::msleep(100);
  }
  if (file.pending() == 0) return;
  std::string liste;
  for (const auto& d : file.pending_descriptions()) liste += "\n- " + d;
  const std::string message = "Fermeture avec des écritures non enregistrées (table occupée ou en défaut) :" + liste;
  std::fprintf(stderr, "alvo_exe: %s\n", message.c_str());
  // Said to the user who closed the window; the box goes by itself so that
  // an unattended close still ends.
  if (!forcee && fenetre_ && fenetre_->isVisible()) {
    QMessageBox boite(QMessageBox::Warning, QStringLiteral("Contrôle système"), QString::fromStdString(message),
                      QMessageBox::Ok, fenetre_.get());
    QTimer::singleShot(kAttenteMessageFermeture, &boite, &QMessageBox::accept);
    boite.exec();
  }
}

}  // namespace corvel::alvo::session
