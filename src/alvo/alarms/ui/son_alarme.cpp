#include "alvo/alarms/ui/son_alarme.hpp"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

namespace corvel::alvo::alarms::ui {

SonAlarme::SonAlarme(const std::filesystem::path& fichier, QObject* parent) : QObject(parent) {
  // No output device: no effect object at all, so that nothing tries to
  // open an audio stream.
  if (!sortie_audio() || !std::filesystem::is_regular_file(fichier)) return;
  effet_ = std::make_unique<QSoundEffect>();
  effet_->setSource(QUrl::fromLocalFile(QString::fromStdString(fichier.string())));
}

SonAlarme::~SonAlarme() = default;

bool SonAlarme::sortie_audio() const { return !QMediaDevices::audioOutputs().isEmpty(); }

bool SonAlarme::jouer() {
  ++demandes_;
  if (!effet_ || effet_->status() == QSoundEffect::Error) return false;
  effet_->play();  // asynchronous; a sound still loading starts when ready
  return true;
}

}  // namespace corvel::alvo::alarms::ui
