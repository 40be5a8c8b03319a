/*
 * Shows one tab per gauge group with a check box for each gauge, and keeps the checked keys in a
 * ChoixJauges built with the given maximum. The keys are written for the current boat when asked.
 * Boxes are indexed by case-folded key. enregistrer writes nothing until charger has set a
 * non-empty boat name. Every toggle and every load refreshes each tab's count label.
 */
#include "repetiteurs/ui/tconfiguration.hpp"

#include <QMessageBox>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <exception>

#include "platform/text.hpp"
#include "repetiteurs/capteurs.hpp"

namespace corvel::repetiteurs {

namespace {

// The explicit length lets the view carry no terminating null.
QString q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

struct Groupe {
  Page page;
  const char* titre;
};
constexpr Groupe kGroupes[] = {{Page::Route, "Passerelle route"},
                               {Page::Meteo, "Passerelle météo"},
                               {Page::Moteurs, "Passerelle moteur"},
                               {Page::Energie, "Passerelle énergie"}};

}  // namespace

TConfiguration::TConfiguration(std::filesystem::path table, int largeur_ecran, int maximum, QWidget* parent)
    : QWidget(parent), table_(std::move(table)), largeur_ecran_(largeur_ecran), choix_(maximum) {
  setObjectName(QStringLiteral("Configuration"));
  setWindowTitle(QStringLiteral("Configuration"));
  setAutoFillBackground(true);
  auto* l = new QVBoxLayout(this);
  onglets = new QTabWidget(this);
  l->addWidget(onglets);
  for (const auto& g : kGroupes) {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    for (const auto* j : jauges_page(g.page)) {
      auto* c = new QCheckBox(q(j->legende), page);
      c->setObjectName(q(j->cle));
      // Folding the key lets case_jauge and charger find a box whatever the case of the key they
      // are given.
      cases_[platform::fold_case(j->cle)] = c;
      connect(c, &QCheckBox::toggled, this, [this, j](bool coche) { basculer(*j, coche); });
      v->addWidget(c);
    }
    v->addStretch();
    auto* compte = new QLabel(page);
    comptes_[g.page] = compte;
    v->addWidget(compte);
    auto* b = new QPushButton(QStringLiteral("Enregistrer la configuration"), page);
    connect(b, &QPushButton::clicked, this, [this] { enregistrer(); });
    v->addWidget(b);
    onglets->addTab(page, QString::fromUtf8(g.titre));
  }
  montrer_comptes();
}

QCheckBox* TConfiguration::case_jauge(std::string_view cle) const {
  const auto it = cases_.find(platform::fold_case(cle));
  return it == cases_.end() ? nullptr : it->second;
}

void TConfiguration::charger(const std::string& navire) {
  navire_ = navire;
  std::set<std::string> lu;
  try {
    lu = lire_choix(table_, navire, largeur_ecran_);
  } catch (const std::exception&) {
    // An unreadable table shows nothing checked; saving will rewrite the row.
  }
  choix_.charger(lu);
  for (auto& [cle, c] : cases_) {
    // The blocker stops setChecked from calling basculer, so loading neither counts a gauge twice
    // nor triggers a refusal.
    const QSignalBlocker bloque(c);
    c->setChecked(choix_.coche(cle));
  }
  montrer_comptes();
}

void TConfiguration::basculer(const Jauge& j, bool coche) {
  if (!coche) {
    choix_.decocher(j.cle);
  } else if (!choix_.cocher(j.cle)) {
    auto* c = case_jauge(j.cle);
    {
      const QSignalBlocker bloque(c);
      c->setChecked(false);
    }
    QString texte = QString::fromStdString(message_refus(choix_.maximum()));
    // Carriage returns in the refusal text become line breaks for the dialog.
    texte.replace('\r', '\n');
    QMessageBox::warning(this, QStringLiteral("Contrôle système"), texte);
  }
  montrer_comptes();
}

void TConfiguration::montrer_comptes() {
  for (auto& [p, l] : comptes_) l->setText(QStringLiteral("%1 écrans").arg(choix_.compte(p)));
}

void TConfiguration::enregistrer() {
  // Nothing is saved before charger has set a boat.
  if (navire_.empty()) return;
  try {
    ecrire_choix(table_, navire_, largeur_ecran_, choix_.cles());
  } catch (const std::exception& e) {
    QMessageBox::warning(this, QStringLiteral("Configuration"), QString::fromUtf8(e.what()));
    return;
  }
  // Emitted only after a successful write.
  emit enregistre();
}

}  // namespace corvel::repetiteurs
