#pragma once
// The updater's dated log: one line per event, saved as
// "journal_updater.txt" in the current directory when the updater ends.
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <string>

namespace corvel::updater {

inline constexpr const char* kFichierJournal = "journal_updater.txt";

// The date and time in the system's short format, " -", the message, and
// the detail after " : " when there is one.
QString ligne_journal(const QDateTime& quand, int message, const std::string& detail);

// Writes the lines (UTF-8, one per line); false when the file cannot be written.
bool enregistrer_journal(const QStringList& lignes, const std::filesystem::path& fichier);

}  // namespace corvel::updater
