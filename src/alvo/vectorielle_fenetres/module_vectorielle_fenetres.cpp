/*
 * Wires the vector-chart windows into the application. The constructor fills a set of links with
 * closures over the context and the pane, hands them to the `FenetresVectorielles` it owns, and
 * hooks the pane's answer callbacks. `relier` and `relier_vue` later exchange entries with the
 * pane, and `ouvertures_` is set only by `relier`. `enregistrer` defers the menu and the chaining
 * of answer 4 to startup, and closes visible windows at shutdown.
 */
#include "alvo/vectorielle_fenetres/module_vectorielle_fenetres.hpp"

#include <QMenuBar>

#include "alvo/noyau/fenetre_tx25.hpp"
#include "alvo/noyau/registre.hpp"
#include "platform/ini_file.hpp"
#include "platform/paths.hpp"

namespace corvel::alvo::vectorielle_fenetres {

ModuleVectorielleFenetres::ModuleVectorielleFenetres(Contexte& c, chartlink::TVueVectorielle& vue) : c_(c), vue_(vue) {
  ui::LiensFenetres l;
  l.registre = &c.registre;
  l.dossier = c.dossier;
  // Requests from the windows go out through the pane's `envoyer_requete`; the pane is held by
  // reference, so it must outlive these closures.
  l.requete = [&vue](const std::string& code, const std::string& type, bool poll, const ui::t_position& p) {
    vue.envoyer_requete(code, type, poll, p);
  };
  l.navire = [&c] { return c.navire.position; };
  l.sondeur = [&c] { return c.navire.sondeur; };
  // Reads `ouvertures_` at call time, so it yields nothing until `relier` has run and the pane has
  // set its `centre_vue`.
  l.centre_vue = [this]() -> std::optional<ui::t_position> {
    if (ouvertures_ && ouvertures_->centre_vue) return ouvertures_->centre_vue();
    return std::nullopt;
  };
  // Screen position of the chart zone's top-left corner, or (0, 0) while there is no zone.
  l.origine_image = [&c] {
    const QWidget* zone = c.fenetre.zone_carte;
    return zone ? zone->mapToGlobal(QPoint(0, 0)) : QPoint();
  };
  l.largeur_image = [&c] { return c.fenetre.zone_carte ? c.fenetre.zone_carte->width() : 0; };
  l.horloge = [] { return QDateTime::currentDateTime(); };
  // The "ut_loc" setting as an integer; an absent value (default "1") or a non-numeric one gives
  // 1.
  l.decalage_ut = [&c] {
    bool ok = false;
    const int v = QString::fromStdString(c.registre.read_string("Software\\Corvel", "ALVO", "ut_loc", "1")).toInt(&ok);
    return ok ? v : 1;
  };
  l.message = [&c](const std::string& m) {
    if (c.signaler) c.signaler(m);
  };
  l.informer = [&c](int n) {
    if (c.informer) c.informer(n);
  };
  // The "Infomaree" entry of section "Chartsrv" in "sponsor.ini" under the application folder, or
  // `kInfomareeDefaut`.
  const auto sponsor = platform::resolve_path(c.dossier, "sponsor.ini");
  l.infomaree = platform::IniFile(sponsor).read_string("Chartsrv", "Infomaree", kInfomareeDefaut);
  // The links are moved in, so later changes go through `fenetres_->liens()`, as `relier_vue`
  // does.
  fenetres_ = std::make_unique<ui::FenetresVectorielles>(std::move(l), &c.fenetre);

  // Answers 5, 6 and 10 are this module's.
  auto& k = vue_.crochets;
  k.information = [this] { fenetres_->reponse_information(); };
  k.ports = [this] { fenetres_->reponse_ports(); };
  k.maree = [this](const std::string&) { fenetres_->reponse_maree(); };
  k.sans_maree = [this] { fenetres_->sans_maree(); };
  // Keeps the earlier request hook, so each new request first reaches the windows and then the
  // previous handler.
  auto requete = k.requete;
  k.requete = [this, requete](const std::string& code) {
    fenetres_->nouvelle_requete(code);
    if (requete) requete(code);
  };
}

void ModuleVectorielleFenetres::chainer_coins() {
  // Answer 4 is the pane's too: ours runs before whatever was there.
  auto& k = vue_.crochets;
  // The earlier hook is captured in the new one; calling this twice would run `reponse_coins`
  // twice per answer.
  auto coins = k.coins;
  k.coins = [this, coins] {
    fenetres_->reponse_coins();
    if (coins) coins();
  };
}

void ModuleVectorielleFenetres::relier(vectorielle::Ouvertures& o) {
  ouvertures_ = &o;
  o.configuration = [this] { fenetres_->configuration(); };
  o.frontieres = [this] { fenetres_->frontieres(); };
  o.ports = [this] { fenetres_->ports(); };
  // Read from the dialog box each time, never stored.
  o.frontieres_raster = [this] { return fenetres_->config().frontieres_raster(); };
  // The watch ahead follows the dialog's "Alarmes" group as it stands (not stored).
  o.veille = [this] {
    const auto& d = fenetres_->config();
    vectorielle::ReglagesVeille v;
    v.zones = d.alarme_restrictions();
    v.profondeur = d.alarme_profondeur();
    v.en_avant = d.en_avant_metres();
    bool ok = false;
    // A depth text that is not an integer leaves `securite` at its default in `ReglagesVeille`.
    const int securite = d.profondeur_texte->text().toInt(&ok);
    if (ok) v.securite = securite;
    return v;
  };
}

void ModuleVectorielleFenetres::relier_vue(VueVectorielle v) {
  auto& l = fenetres_->liens();
  // Only non-empty functions replace the constructor's defaults, so the pane can leave any of them
  // out.
  if (v.vers_ecran) l.vers_ecran = std::move(v.vers_ecran);
  if (v.largeur_image) l.largeur_image = std::move(v.largeur_image);
  if (v.origine_image) l.origine_image = std::move(v.origine_image);
  if (v.distance_cap) l.distance_cap = std::move(v.distance_cap);
}

void ModuleVectorielleFenetres::enregistrer(Registre& r) {
  r.demarrage([this] {
    // Once every module has registered, so that the pane's answer 4 is in place.
    chainer_coins();
    auto* menu = c_.fenetre.menuBar()->addMenu(QStringLiteral("Carte vectorielle"));
    menu->setObjectName("menu_carte_vectorielle");
    auto* config = menu->addAction(QString::fromUtf8("Configuration de la cartographie vectorielle"));
    config->setObjectName("configuration_vectorielle");
    // The dialog is the connection's context, so the connection ends with the dialog.
    QObject::connect(config, &QAction::triggered, &fenetres_->config(), [this] { fenetres_->configuration(); });
    menu->addAction(&fenetres_->action_frontieres());
    auto* ports = menu->addAction(QStringLiteral("Ports"));
    ports->setObjectName("ports_vectoriels");
    QObject::connect(ports, &QAction::triggered, &fenetres_->fenetre_ports(), [this] { fenetres_->ports(); });
  });
  // Closes only the windows still visible, in the order listed.
  r.fermeture("vectorielle_fenetres", [this] {
    for (QWidget* w : std::initializer_list<QWidget*>{&fenetres_->courant(), &fenetres_->maree(), &fenetres_->info(),
                                                     &fenetres_->fenetre_ports(), &fenetres_->config()})
      if (w->isVisible()) w->close();
  });
}

}  // namespace corvel::alvo::vectorielle_fenetres
