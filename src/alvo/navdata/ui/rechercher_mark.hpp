#pragma once
// Trechercher_mark, "Base de données des marques": the marks of "mark.db"
// one at a time, with a record navigator (first, prior, next, last, delete,
// edit, post, cancel). A record being edited is posted before moving.
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "alvo/navdata/ui/champs_position.hpp"
#include "alvo/navdata/ui/services_marques.hpp"

namespace corvel::alvo::navdata::ui {

inline constexpr const char* kLegendeBase = "Base de données des marques";
inline constexpr int kMsgMarqueExistante = 20;
inline constexpr int kMsgMarqueDansRoute = 26;
inline constexpr int kMsgMarqueActive = 27;

class Trechercher_mark : public QDialog {
  Q_OBJECT

 public:
  Trechercher_mark(ServicesMarques& services, QWidget* parent = nullptr);

  // The navigator.
  QPushButton* Premier;
  QPushButton* Precedent;
  QPushButton* Suivant;
  QPushButton* Dernier;
  QPushButton* Supprimer;
  QPushButton* Modifier;
  QPushButton* Enregistrer;
  QPushButton* Annuler;
  // The record.
  QLineEdit* Nom_court;
  ChampsPosition Position;
  QComboBox* Calques;
  QPushButton* Fichier_icon;  // shows the icon; a click chooses another
  QPlainTextEdit* Informations;
  QPushButton* Bouton_i;
  QPushButton* Envoyer;  // "->Envoyer", to the GSM program
  QLabel* Statut;
  // Shows "->Envoyer" while the GSM program's window exists: checked at
  // each tick (while the window is open) by actualiser_envoyer.
  QTimer Timer_gsm;
  void actualiser_envoyer();

  // Opens on the mark `nom`, else on the first one.
  void ouvrir_base(const std::string& nom);
  // The name of the record shown; empty when the table is empty.
  std::string courante() const;
  bool en_edition() const { return edition_; }

  // The six position fields from the record, and back.
  void Edit_localisation(const shared::t_position& p);
  std::optional<shared::t_position> modif_localisation() const;

  // Navigator actions; each is what its button does.
  bool aller(int index);
  bool poster();
  void annuler();
  bool supprimer();
  void info();
  bool envoyer();

  // Called when the window closes (a paused import goes on).
  std::function<void()> fermee;

 protected:
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void recharger(const std::string& nom);
  void afficher();
  void modifie();
  void actualiser_boutons();
  bool protegee(const std::string& nom, int* message = nullptr) const;
  ServicesMarques& s_;
  std::vector<std::string> noms_;
  int index_ = -1;
  std::optional<Marque> marque_;
  std::string icone_;
  bool edition_ = false;
  bool chargement_ = false;
  std::array<QString, 6> textes_position_;  // as Edit_localisation wrote them
};

}  // namespace corvel::alvo::navdata::ui
