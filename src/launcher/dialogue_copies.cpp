/*
 * Lists the damaged table copies and records what the user chose in a ChoixCopie: Remettre with
 * the selected row, Programme, or the default Annuler when the dialog is cancelled or closed.
 * choisir_copie runs the dialog modally and returns that record.
 */
#include "launcher/dialogue_copies.hpp"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvel::launcher {

// The date part is left out when the copy has none, leaving the table name and the file name in
// parentheses.
QString libelle_copie(const CopieEndommagee& c) {
  QString l = QString::fromStdString(c.table);
  if (!c.date.empty()) l += QStringLiteral(", mise de côté le ") + QString::fromStdString(c.date);
  return l + QStringLiteral("  (") + QString::fromStdString(c.fichier.filename().string()) + QLatin1Char(')');
}

DialogueCopies::DialogueCopies(const std::vector<CopieEndommagee>& copies, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Tables mises de côté"));
  auto* texte = new QLabel(QStringLiteral("Alvo a mis ces tables de côté au démarrage parce qu'elles étaient "
                                          "endommagées. Choisissez-en une pour la remettre en place (la table "
                                          "actuelle est gardée à côté), ou lancez le programme de restauration."),
                           this);
  texte->setWordWrap(true);
  liste_ = new QListWidget(this);
  liste_->setObjectName(QStringLiteral("ListeCopies"));
  // Rows follow the order of `copies`, so a row number is also the index into that vector that the
  // caller uses.
  for (const auto& c : copies) liste_->addItem(libelle_copie(c));
  auto* boutons = new QDialogButtonBox(this);
  remettre_ = boutons->addButton(QStringLiteral("Remettre en place"), QDialogButtonBox::AcceptRole);
  remettre_->setObjectName(QStringLiteral("Remettre"));
  // Stays disabled until a row is current, so the currentRow cast below never receives -1.
  remettre_->setEnabled(false);
  auto* programme = boutons->addButton(QStringLiteral("Programme de restauration"), QDialogButtonBox::ActionRole);
  programme->setObjectName(QStringLiteral("Programme"));
  boutons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("Annuler"));
  connect(liste_, &QListWidget::currentRowChanged, this, [this](int r) { remettre_->setEnabled(r >= 0); });
  connect(remettre_, &QPushButton::clicked, this, [this] {
    choix_ = {ChoixCopie::Action::Remettre, static_cast<std::size_t>(liste_->currentRow())};
    accept();
  });
  connect(programme, &QPushButton::clicked, this, [this] {
    // The index means nothing for Programme.
    choix_ = {ChoixCopie::Action::Programme, 0};
    accept();
  });
  // Annuler or closing the window leave choix_ at its default action, Annuler.
  connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* l = new QVBoxLayout(this);
  l->addWidget(texte);
  l->addWidget(liste_);
  l->addWidget(boutons);
  resize(480, 300);
}

ChoixCopie choisir_copie(QWidget* parent, const std::vector<CopieEndommagee>& copies) {
  DialogueCopies d(copies, parent);
  d.exec();
  return d.choix();
}

}  // namespace corvel::launcher
