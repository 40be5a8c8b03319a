#pragma once
// Tetats "Sauvegardes/Impressions": the reports' menu (the main window pops
// it up) and the window that shows the last report written when the desktop
// has no viewer to open it with.
#include <QAction>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>

namespace corvel::alvo::journal::ui {

class Tetats : public QDialog {
  Q_OBJECT
 public:
  explicit Tetats(QWidget* parent = nullptr);

  // The text report `texte` (UTF-8) written as `fichier`.
  void montrer_texte(const QString& fichier, const QString& texte);
  // The chart picture written as `fichier`.
  void montrer_image(const QString& fichier, const QImage& image);

  QMenu* PopupMenu1;
  QAction* Journal_de_bord;
  QAction* Route_active;
  QAction* Marques_disponibles;
  QAction* Carte;
  QLabel* Label_fichier;
  QPlainTextEdit* Memo1;
  QLabel* Image1;
};

}  // namespace corvel::alvo::journal::ui
