/*
 * Adds GPX export and import to the File menu of the main window. Each action asks for a file in a
 * Qt dialog that opens in the data folder, then calls the export or import functions. It shows the
 * outcome in a message box, and an ErreurGpx or TableError in a warning box.
 */
#include "alvo/gpx/module_gpx.hpp"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include "alvo/gpx/export_gpx.hpp"
#include "alvo/gpx/import_gpx.hpp"
#include "alvo/noyau/fenetre_tx25.hpp"
#include "alvo/noyau/registre.hpp"
#include "alvo/routes/routes_stockees.hpp"
#include "platform/table.hpp"

namespace corvel::alvo::gpx {

namespace {
const QString kFiltre = QStringLiteral("Fichiers GPX (*.gpx);;Tous les fichiers (*)");
}

// The third argument gives each action its object name, separate from its displayed caption.
void ModuleGpx::enregistrer(Registre& r) {
  r.menu(QStringLiteral("Fichier"), QStringLiteral("Exporter en GPX..."), QStringLiteral("Exporter_gpx1"),
         [this] { exporter(); });
  r.menu(QStringLiteral("Fichier"), QStringLiteral("Importer un fichier GPX..."), QStringLiteral("Importer_gpx1"),
         [this] { importer(); });
}

void ModuleGpx::exporter() {
  const QString titre = QStringLiteral("Exporter en GPX");
  QString nom = QFileDialog::getSaveFileName(&c_.fenetre, titre, QString::fromStdString(c_.dossier.string()), kFiltre);
  if (nom.isEmpty()) return;
  // ".gpx" is added only when the name has no extension at all; "carte.txt" is kept as typed.
  if (QFileInfo(nom).suffix().isEmpty()) nom += QStringLiteral(".gpx");
  try {
    const auto& calques = c_.vue.options.calques;
    // Layers count from 1 but the list from 0: layer 3 reads calques[2], and a layer outside the
    // list counts as hidden.
    const auto visible = [&](int calque) {
      return calque >= 1 && calque <= static_cast<int>(calques.size()) && calques[static_cast<std::size_t>(calque - 1)];
    };
    // The marks of the visible layers and every stored route go into one GPX document.
    const auto d = document_export(c_.marques, visible, routes::RoutesStockees(c_.marques).liste());
    ecrire_fichier_gpx(nom.toStdString(), d);
    QMessageBox::information(&c_.fenetre, titre,
                             QStringLiteral("Exportation GPX effectuée : %1 marque(s), %2 route(s)")
                                 .arg(d.points.size())
                                 .arg(d.routes.size()));
  } catch (const ErreurGpx& e) {
    QMessageBox::warning(&c_.fenetre, titre, QString::fromStdString(e.what()));
  } catch (const platform::TableError& e) {
    QMessageBox::warning(&c_.fenetre, titre, QString::fromStdString(e.what()));
  }
}

void ModuleGpx::importer() {
  const QString titre = QStringLiteral("Importer un fichier GPX");
  const QString nom = QFileDialog::getOpenFileName(&c_.fenetre, titre, QString::fromStdString(c_.dossier.string()), kFiltre);
  if (nom.isEmpty()) return;
  try {
    const auto rapport = importer_fichier_gpx(nom.toStdString(), c_.marques);
    // The map is redrawn before the report appears, so the new marks are already on it.
    if (c_.redessiner) c_.redessiner();
    const QString texte = QString::fromStdString(rapport.texte());
    // A full import gives an information box; any refused entry or skipped track gives a warning.
    if (rapport.complet())
      QMessageBox::information(&c_.fenetre, titre, texte);
    else
      QMessageBox::warning(&c_.fenetre, titre, texte);
  } catch (const ErreurGpx& e) {
    QMessageBox::warning(&c_.fenetre, titre, QString::fromStdString(e.what()));
  } catch (const platform::TableError& e) {
    QMessageBox::warning(&c_.fenetre, titre, QString::fromStdString(e.what()));
  }
}

}  // namespace corvel::alvo::gpx
