#pragma once
// The alarm sound: a WAV file of the installation played asynchronously.
// Without an audio output the alarm stays silent; that is never an error.
#include <QObject>

#include <filesystem>
#include <memory>

class QSoundEffect;

namespace corvel::alvo::alarms::ui {

class SonAlarme : public QObject {
  Q_OBJECT

 public:
  explicit SonAlarme(const std::filesystem::path& fichier, QObject* parent = nullptr);
  ~SonAlarme() override;

  // Starts the sound and returns at once. False when nothing was played
  // (no audio output, missing or unreadable file).
  bool jouer();

  // How many times an alarm asked for the sound, played or not.
  int demandes() const { return demandes_; }
  bool sortie_audio() const;

 private:
  std::unique_ptr<QSoundEffect> effet_;
  int demandes_ = 0;
};

}  // namespace corvel::alvo::alarms::ui
