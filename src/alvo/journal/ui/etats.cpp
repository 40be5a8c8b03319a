/*
 * Builds the reports dialog: a popup menu of four report actions, and a non-modal window that
 * shows a text report or a picture report under its file name. Each show method hides one of the
 * text pane and the picture label and shows the other, so only one is visible at a time. It then
 * shows and raises the window.
 */
#include "alvo/journal/ui/etats.hpp"

#include <QFontDatabase>
#include <QVBoxLayout>

namespace corvel::alvo::journal::ui {

Tetats::Tetats(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Tetats"));
  setWindowTitle(QStringLiteral("Sauvegardes/Impressions"));
  setModal(false);
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  // Adds the action to the popup menu and gives it the member's name as its object name. The menu
  // itself connects nothing.
  auto entree = [this](const char* nom, const QString& texte) {
    auto* a = PopupMenu1->addAction(texte);
    a->setObjectName(QLatin1String(nom));
    return a;
  };
  Journal_de_bord = entree("Journal_de_bord", QStringLiteral("Journal de bord"));
  Route_active = entree("Route_active", QStringLiteral("Route active"));
  Marques_disponibles = entree("Marques_disponibles", QStringLiteral("Marques disponibles"));
  Carte = entree("Carte", QStringLiteral("Carte"));

  auto* colonne = new QVBoxLayout(this);
  Label_fichier = new QLabel(this);
  Label_fichier->setObjectName(QStringLiteral("Label_fichier"));
  Label_fichier->setTextInteractionFlags(Qt::TextSelectableByMouse);
  colonne->addWidget(Label_fichier);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setReadOnly(true);
  // No wrapping and a fixed-pitch font keep text laid out in columns lined up.
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  colonne->addWidget(Memo1, 1);
  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setAlignment(Qt::AlignCenter);
  // Stays hidden until a picture report is shown.
  Image1->hide();
  colonne->addWidget(Image1, 1);
  resize(760, 480);
}

void Tetats::montrer_texte(const QString& fichier, const QString& texte) {
  Label_fichier->setText(fichier);
  Image1->hide();
  Memo1->setPlainText(texte);
  Memo1->show();
  show();
  raise();
}

void Tetats::montrer_image(const QString& fichier, const QImage& image) {
  Label_fichier->setText(fichier);
  Memo1->hide();
  // Only the preview is scaled, up or down, to fit 720×420 with its proportions kept. The image
  // passed in is left as it is.
  Image1->setPixmap(QPixmap::fromImage(image.scaled(720, 420, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
  Image1->show();
  show();
  raise();
}

}  // namespace corvel::alvo::journal::ui
