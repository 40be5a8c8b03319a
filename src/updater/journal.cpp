/*
 * Formats and saves the updater's log lines: each line joins the time, a numbered message and an
 * optional detail, and the whole list is written in one go at the end.
 */
#include "updater/journal.hpp"

#include <QFile>
#include <QLocale>
#include <QSaveFile>

#include "updater/messages.hpp"

namespace corvel::updater {

QString ligne_journal(const QDateTime& quand, int message, const std::string& detail) {
  const auto texte = updater::message(message);
  // An out-of-range message number gives empty text, so the line ends with " -".
  QString ligne = QLocale::system().toString(quand, QLocale::ShortFormat) + QStringLiteral(" -") +
                  QString::fromUtf8(texte.data(), qsizetype(texte.size()));
  if (!detail.empty()) ligne += QStringLiteral(" : ") + QString::fromStdString(detail);
  return ligne;
}

bool enregistrer_journal(const QStringList& lignes, const std::filesystem::path& fichier) {
  // QSaveFile writes a temporary file and replaces the target only on commit, so a failed write
  // leaves an earlier log whole.
  QSaveFile f(QString::fromStdString(fichier.string()));
  if (!f.open(QIODevice::WriteOnly | QIODevice::Text)) return false;
  for (const auto& l : lignes) f.write((l + QLatin1Char('\n')).toUtf8());
  return f.commit();
}

}  // namespace corvel::updater
