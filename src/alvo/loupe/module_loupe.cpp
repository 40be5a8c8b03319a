#include "alvo/loupe/module_loupe.hpp"

#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>

#include "alvo/noyau/fenetre_tx25.hpp"
#include "alvo/noyau/registre.hpp"

namespace corvel::alvo::loupe {

namespace {

constexpr const char* kCle = "Software\\Corvel";
constexpr const char* kSection = "ALVO";

int positif(platform::Registry& r, const char* nom, int defaut) {
  const int v = r.read_integer(kCle, kSection, nom, defaut);
  return v <= 0 ? defaut : v;
}

}  // namespace

ModuleLoupe::ModuleLoupe(Contexte& c, targets::ModuleCibles& cibles) : c_(c) {
  ui::TLoupe::Fichiers f{c.dossier, catalogue_details(c.dossier), c.chemin("bd/courants.db"),
                         c.chemin("cartes/courants/bdcourants.db"), c.chemin("icon/navire.bmp")};
  fenetre_ = std::make_unique<ui::TLoupe>(std::move(f));
  fenetre_->position_navire = [&c] { return c.navire.position; };
  fenetre_->cible = [&c] {
    const auto& k = c.vue.carte();
    return k.pixel_vers_geo(k.vue_largeur / 2, k.vue_hauteur / 2);
  };
  fenetre_->montrer_ais = [&cibles] {
    auto& a = cibles.ais();
    a.show();
    a.raise();
  };
  fenetre_->sat = c.navigation.sat;
  fenetre_->largeur_ecran = [] {
    auto* s = QGuiApplication::primaryScreen();
    return s ? s->size().width() : 1024;
  };
  fenetre_->hauteur_principale = [&c] { return c.fenetre.height(); };
  fenetre_->memoriser = [&c](int top, int left, int width, int height) {
    c.registre.write_integer(kCle, kSection, "toploupe", top);
    c.registre.write_integer(kCle, kSection, "leftloupe", left);
    c.registre.write_integer(kCle, kSection, "widthloupe", width);
    c.registre.write_integer(kCle, kSection, "heightloupe", height);
  };
}

ModuleLoupe::~ModuleLoupe() = default;

void ModuleLoupe::montrer() {
  auto& r = c_.registre;
  fenetre_->montrer(Cadre{positif(r, "leftloupe", 50), positif(r, "toploupe", 150), positif(r, "widthloupe", 250),
                          positif(r, "heightloupe", 250)});
}

void ModuleLoupe::enregistrer(Registre& r) {
  r.demarrage([this] {
    // "Loupe" in the "Affichage" menu, which the interaction module has just put up.
    QMenu* menu = nullptr;
    for (auto* a : c_.fenetre.menuBar()->actions())
      if (a->menu() && a->text() == QStringLiteral("Affichage")) menu = a->menu();
    if (!menu) menu = c_.fenetre.menuBar()->addMenu(QStringLiteral("Affichage"));
    auto* a = menu->addAction(QStringLiteral("Loupe"));
    a->setObjectName(QStringLiteral("Loupe"));
    QObject::connect(a, &QAction::triggered, fenetre_.get(), [this] { montrer(); });
    // The show's magnifier tick.
    fenetre_->Timer1Timer();
  });
  r.fermeture("loupe", [this] {
    if (fenetre_->isVisible()) fenetre_->close();
  });
}

}  // namespace corvel::alvo::loupe
