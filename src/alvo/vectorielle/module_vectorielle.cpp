#include "alvo/vectorielle/module_vectorielle.hpp"

#include <QCheckBox>
#include <QTimer>

#include "alvo/charts/panneau_carte.hpp"
#include "alvo/noyau/fenetre_tx25.hpp"
#include "alvo/noyau/registre.hpp"
#include "alvo/parametres/calques.hpp"
#include "platform/ini_file.hpp"

namespace corvel::alvo::vectorielle {

namespace {

constexpr int kDeuxVolets = 2;
constexpr int kTroisVolets = 3;  // both panes, the vector one below the raster one

}  // namespace

ModuleVectorielle::ModuleVectorielle(Contexte& c, chartlink::ModuleLienCarte& lien)
    : c_(c), lien_(lien), volet_(std::make_unique<VoletVectoriel>(c, lien.vue())) {
  // The server's window and its watchdog follow this pane's picture.
  lien_.bornes_volet = [this]() -> std::optional<QRect> {
    if (!volet_->deux_volets()) return std::nullopt;
    const QWidget* im = volet_->panneau().image;
    return QRect(im->mapToGlobal(QPoint(0, 0)), im->size());
  };
  lien_.centre_volet = [this]() -> std::optional<contrats::t_position> {
    if (!volet_->cartographie().valide()) return std::nullopt;
    return volet_->cartographie().centre_vue();
  };
}

ModuleVectorielle::~ModuleVectorielle() {
  lien_.bornes_volet = nullptr;
  lien_.centre_volet = nullptr;
}

void ModuleVectorielle::enregistrer(Registre& r) {
  // The overlays follow every redraw of the main window's chart.
  r.calque(charts::Etape::ZonesRestreintes, [this](charts::ContexteCalque&) {
    volet_->redessiner_plus_tard();
  });
  r.pas(EtapeCycle::Dessin, "vectorielle", [this](EtatCycle&) { volet_->suivre(); });
  r.demarrage([this] {
    auto* raster = c_.fenetre.zone_carte->findChild<charts::PanneauCarte*>();
    if (!raster) return;
    QCheckBox* boite = raster->vectorielle();
    // The box's state, not the signal's: the box may have been unticked again
    // (no chart server) before this runs.
    QObject::connect(boite, &QCheckBox::toggled, &volet_->panneau(), [this, boite] { volet_->afficher(boite->isChecked()); });
    const auto sponsor = c_.chemin("sponsor.ini");
    if (!std::filesystem::is_regular_file(sponsor)) return;
    const int volets = platform::IniFile(sponsor).read_integer("Sponsor", "Nbrfenetres", 1);
    if (volets != kDeuxVolets && volets != kTroisVolets) return;
    volet_->empiler(volets == kTroisVolets);
    volet_->Timer2().start();
  });
  r.fermeture("vectorielle", [this] {
    volet_->Timer4().stop();
    // The vector bit of each "Acalque" value; the raster bit as written before.
    auto v = parametres::lire_visibilites(c_.registre);
    for (std::size_t i = 0; i < v.size(); ++i) v[i].vectoriel = volet_->calques()[i];
    parametres::ecrire_visibilites(c_.registre, v);
    const auto sponsor = c_.chemin("sponsor.ini");
    if (std::filesystem::is_regular_file(sponsor))
      platform::IniFile(sponsor).write_integer(
          "Sponsor", "Nbrfenetres", !volet_->deux_volets() ? 1 : volet_->empile() ? kTroisVolets : kDeuxVolets);
  });
}

}  // namespace corvel::alvo::vectorielle
