/*
 * Owns the three mark windows and the ServicesMarques they all refer to, and runs the mark import
 * as a series of steps. Each step is started by the single-shot timer_import. A step stores one
 * mark and shows it in the marks table. The next step starts only when that table is closed,
 * through its fermee callback.
 */
#include "alvo/navdata/ui/fenetres_marques.hpp"

#include "platform/paths.hpp"

namespace corvel::alvo::navdata::ui {

// Layer names come from the noms_calques callback when set, else from the fixed kNomsCalques list.
std::array<std::string, kDernierCalque> ServicesMarques::calques() const {
  if (noms_calques) return noms_calques();
  std::array<std::string, kDernierCalque> n;
  for (std::size_t i = 0; i < n.size(); ++i) n[i] = std::string(kNomsCalques[i]);
  return n;
}

// s_ is declared before the windows, so it is built first; each window keeps a reference to it,
// which is also why this class cannot be copied.
FenetresMarques::FenetresMarques(ServicesMarques services)
    : s_(std::move(services)),
      creation_(std::make_unique<Tcreation_mark>(s_)),
      base_(std::make_unique<Trechercher_mark>(s_)),
      recherche_(std::make_unique<Trechercher_zone>(s_)) {
  recherche_->ouvrir_info_wp = [this](const std::string& nom) {
    if (ouvrir_info_wp) ouvrir_info_wp(nom);
  };
  // A zero-interval single-shot timer runs each import step from the event loop, after the current
  // event has been handled.
  timer_import.setSingleShot(true);
  timer_import.setInterval(0);
  QObject::connect(&timer_import, &QTimer::timeout, [this] { etape_import(); });
  // Closing the marks table resumes a running import; with no import the callback does nothing.
  base_->fermee = [this] {
    if (import_) timer_import.start();
  };
}

FenetresMarques::~FenetresMarques() = default;

void FenetresMarques::ouvrir_creation(Genre genre, const shared::t_position& position, QPoint ecran) {
  creation_->ouvrir_creation(genre, position, ecran);
}

void FenetresMarques::ouvrir_base(const std::string& nom) {
  std::string n = nom;
  if (n.empty() && s_.derniere_marque) n = s_.derniere_marque();
  base_->ouvrir_base(n);
}

void FenetresMarques::ouvrir_recherche() { recherche_->ouvrir(); }

void FenetresMarques::capture_coordonnees(const shared::t_position& p) {
  if (creation_->isVisible() && creation_->genre() == Genre::Marque) creation_->capture_coordonnees(p);
}

void FenetresMarques::importer(const std::filesystem::path& chemin) {
  // The running import is destroyed before the new one is built. If the constructor throws,
  // import_ stays empty and no step runs.
  import_.reset();
  import_ = std::make_unique<ImportMarques>(*s_.marques, chemin,
                                            s_.marques->dossier_donnees() / std::string(kRapportImport));
  timer_import.start();
}

// One step: the next mark is stored and shown; the import goes on when the
// user closes the marks table.
void FenetresMarques::etape_import() {
  // While the marks table is open the step waits; closing it calls fermee, which starts the timer
  // again.
  if (!import_ || base_->isVisible()) return;
  std::optional<std::string> nom;
  try {
    nom = import_->suivante();
  } catch (const std::exception& e) {
    // The store cannot be read or written: the import ends here, told.
    import_.reset();
    if (s_.redessiner) s_.redessiner();
    if (s_.signaler) s_.signaler(std::string("Importation de marques : ") + e.what());
    return;
  }
  if (nom) {
    base_->ouvrir_base(*nom);
    return;
  }
  // The end message is read before the import object is destroyed.
  const int message = import_->message_fin();
  import_.reset();
  if (s_.redessiner) s_.redessiner();
  if (s_.informer) s_.informer(message);
}

}  // namespace corvel::alvo::navdata::ui
