#pragma once
// The multiplexer's window "Multiplexeur NMEA": slot labels, pictures and
// lights, the port settings and the device of the selected slot, the
// running-mode options, the reception and emission logs, a status line for
// absent devices and sentences that could not go out, and the handler of the
// bus messages that the main program sends it. The rules themselves live in the plain classes
// it calls (intake, buffer, sentences, configuration).
#include <QMainWindow>
#include <QTimer>

#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "centrale/configuration.hpp"
#include "centrale/etat_liaisons.hpp"
#include "centrale/acceptation_paquets.hpp"
#include "centrale/port_names.hpp"
#include "centrale/posteur_bus.hpp"
#include "centrale/reception_buffer.hpp"
#include "centrale/signal_plein.hpp"
#include "centrale/simulation.hpp"
#include "platform/bus_message.hpp"
#include "platform/packet_framer.hpp"
#include "platform/serial_settings.hpp"
#include "shared/contrats/vtrack.hpp"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QWidget;

namespace corvel::platform {
class Registry;
class SerialLink;
}

namespace corvel::centrale {

class ChoixPeripherique;

class Tf_mult : public QMainWindow {
  Q_OBJECT

 public:
  // `data_dir` is the working directory (the installation).
  explicit Tf_mult(std::filesystem::path data_dir, QWidget* parent = nullptr);
  ~Tf_mult() override;

  // The application-wide handler of the bus messages of contrats::vers_centrale.
  std::int64_t message(const platform::BusMessage& m);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void construire();
  void FormShow();
  void ComDataPacket1Packet(int slot, const QByteArray& packet);
  void portPerdu(int slot, const QString& raison);
  void surveiller_peripheriques();  // every 2 s: reopens the slots whose device is back
  void Timer1Timer();
  void Timer2Timer();
  void Timer3Timer();
  void simulClick();
  void Image1Click(int slot);
  void port1Click(int slot);
  void ComboBox3Change(const QString& nom);
  void ComboBox1Change();
  void ComComboBoxChange(int picker, const QString& texte);
  void DBEdit10Change(const QString& texte);
  void ComboBox2Change(const QString& texte);
  void EnvoiWP1Click();
  void remplir_peripheriques();
  void choisir_peripherique(const std::string& chemin);
  void Voirlafenetredmission1Click();

  void activer();
  void liberer();
  void recharger_route();
  void ecrire_nmea();

  void disposition_configuration();
  void disposition_marche();
  void appliquer_cadrages();
  void reconstruire_liste_slots();
  void montrer_slot(int slot);
  int slot_choisi() const;
  void charger_reglages_slot();
  // To Memo2 and the output port, with CR LF. Empty when it went out,
  // otherwise why not.
  std::string envoyer(const std::string& phrase);
  std::string ecrire_sortie(const QByteArray& data);
  std::unique_ptr<platform::Registry> registre();
  Ouverture ouvrir_slot(int slot, const platform::Registry& registre);
  void actualiser_diagnostics(const platform::Registry* registre);
  void afficher_etat();
  void journal_emission(const std::string& ligne);
  void rafraichir_memos();
  void signaler(const QString& texte);
  bool alvo_present() const;

  std::filesystem::path data_dir_;
  Configuration config_;
  Liaisons liaisons_;
  ReceptionBuffer tampon_;
  Simulation simulation_;
  contrats::EnregistrementVtrack route_;
  NomsSlots noms_;
  std::array<platform::SerialSettings, kSlotCount> reglages_{};
  std::array<platform::Framing, kSlotCount> cadrages_{};
  std::array<std::unique_ptr<platform::SerialLink>, kSlotCount> ports_;
  std::deque<std::string> emission_;  // the emission log, bounded
  SignalPlein signal_plein_;
  PosteurBus posteur_;
  RapportSortie rapport_sortie_;
  std::array<std::string, kSlotCount> diagnostics_;      // shown on each slot's label
  std::array<std::string, kSlotCount> erreurs_ouverture_;
  std::string erreur_registre_;
  bool etat_sale_ = true;
  bool memo1_sale_ = true;
  bool memo2_sale_ = true;
  int slot_picker_ = 0;  // the slot whose label the port picker covers
  int slot_lie_ = 0;     // the slot the setting pickers are bound to

  // Controls, named as the form names them.
  std::array<QPushButton*, kSlotCount> port_{};
  std::array<QToolButton*, kSlotCount> image_{};
  std::array<QToolButton*, kSlotCount> lumiere_{};
  QWidget* panneau_images_ = nullptr;
  QWidget* panneau_lumieres_ = nullptr;
  QGroupBox* configuration_ = nullptr;
  QGroupBox* marche_ = nullptr;
  QGroupBox* reception_ = nullptr;
  QGroupBox* emission_groupe_ = nullptr;
  QComboBox* ComboBox1 = nullptr;
  QComboBox* ComboBox2 = nullptr;
  QComboBox* ComboBox3 = nullptr;
  std::array<QComboBox*, 5> ComComboBox{};
  QPushButton* BitBtn1 = nullptr;
  QLineEdit* DBEdit10 = nullptr;
  QLineEdit* lignes_ = nullptr;
  ChoixPeripherique* peripherique_ = nullptr;
  QLabel* EtatLiaisons = nullptr;
  QCheckBox* simul = nullptr;
  QCheckBox* reemission_ = nullptr;
  QCheckBox* tracking_ = nullptr;
  QCheckBox* crmb_ = nullptr;
  QCheckBox* autopilot_ = nullptr;
  QPlainTextEdit* Memo1 = nullptr;
  QPlainTextEdit* Memo2 = nullptr;
  QAction* Quitter1 = nullptr;
  QAction* Libererlesliaisons1 = nullptr;
  QAction* CrerfichierNMEA1 = nullptr;
  QAction* EnvoiWP1 = nullptr;
  QAction* Voirlafenetredmission1 = nullptr;
  QTimer Timer1, Timer2, Timer3, Timer4, rafraichissement_, TimerPeripheriques;
  // After 1129, the close refused while alvo_exe is on the bus is tried again.
  QTimer relance_fin_;
  bool fin_demandee_ = false;
  bool fin_attendue_ = false;  // the wait was written to standard error
  bool construit_ = false;
};

}  // namespace corvel::centrale
