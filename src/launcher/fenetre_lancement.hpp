#pragma once
// The window "Lancement logiciel Alvo": the sponsor's lines, the chart-use
// disclaimer, the title halves that slide apart, then the four buttons.
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <optional>

#include "launcher/dialogue_copies.hpp"
#include "launcher/sponsor.hpp"
#include "platform/process_lookup.hpp"

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace corvel::launcher {

class FenetreLancement : public QWidget {
  Q_OBJECT

 public:
  // The folder a restore reads from, or nothing when the user gives up.
  using ChoixSource = std::function<std::optional<std::filesystem::path>(QWidget*)>;
  // A message box: returns the button pressed.
  using Boite = std::function<QMessageBox::StandardButton(QMessageBox::Icon, const QString& texte,
                                                          QMessageBox::StandardButtons boutons)>;

  FenetreLancement(std::filesystem::path dossier, platform::ProgramSearch recherche);

  // What to do with the damaged tables alvo_exe set aside (a dialog by default).
  using ChoixCopies = std::function<ChoixCopie(QWidget*, const std::vector<CopieEndommagee>&)>;

  void set_choix_source(ChoixSource c) { choix_source_ = std::move(c); }
  void set_choix_copie(ChoixCopies c) { choix_copie_ = std::move(c); }
  void set_boite(Boite b) { boite_ = std::move(b); }

  // The slide: the first timer waits after the show, the second moves.
  QTimer& minuterie_depart() { return depart_; }
  QTimer& minuterie_glissement() { return glissement_; }
  void glisser_un_pas();
  bool glissement_fini() const { return !glissement_.isActive() && fini_; }
  // True once the main program was started or brought forward.
  bool suite_lancee() const { return lancee_; }

  static constexpr int kDelaiDepartMs = 500;
  static constexpr int kPasMs = 15;
  static constexpr int kPasPixels = 5;

  // The buttons' actions.
  void lancer();
  void restaurer_routes_marques();
  // First offers the tables set aside as damaged, when there are any.
  void restaurer_bases();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void construire(const TextesSponsor& t);
  // The normal launch; false when nothing could be started (the launcher stays).
  bool lancement();
  void remettre(const CopieEndommagee& copie);
  QMessageBox::StandardButton boite(QMessageBox::Icon icone, const QString& texte,
                                    QMessageBox::StandardButtons boutons = QMessageBox::Ok);

  std::filesystem::path dossier_;
  platform::ProgramSearch recherche_;
  ChoixSource choix_source_;
  ChoixCopies choix_copie_;
  Boite boite_;
  QTimer depart_, glissement_;
  bool fini_ = false;
  bool place_ = false;
  bool lancee_ = false;
  QFrame* panel5_ = nullptr;
  QFrame* panel6_ = nullptr;
  QPushButton* boutons_[4] = {};
};

}  // namespace corvel::launcher
