#pragma once
// The fixed-column text reports of the logbook, the readings and the marks:
// each line of a heading or record is blanks of the report's width with the
// values laid at their columns (cut at the last column), a dashed line under
// each; an entry's "Informations" follows on a line of its own, whole. The
// file is Windows-1252 with CR LF, written beside its place and renamed over
// it, so that an earlier report stays whole when the new one cannot be
// written.
#include <filesystem>
#include <string>
#include <string_view>

namespace corvel::alvo::journal {

inline constexpr std::string_view kFichierJournal = "journal.txt";
inline constexpr std::string_view kFichierReleves = "Releves.txt";
inline constexpr std::string_view kFichierMarques = "Marques.txt";

// The report texts in UTF-8, lines ended by CR LF. The logbook and readings
// reports keep ship `nom`'s records only, numbered 1, 2, 3 ... in table
// order; the marks report numbers each mark by its record number. Raise
// platform::TableError when the table cannot be read.
std::string texte_journal(const std::filesystem::path& journal, std::string_view nom);
std::string texte_releves(const std::filesystem::path& releves, std::string_view nom);
std::string texte_marques(const std::filesystem::path& marques);

// Writes a report text as `nom_fichier` in `dossier` (Windows-1252; a
// character without a byte there becomes "?") and returns its path. Raises
// contrats::ErreurEcriture, the earlier file kept, when it cannot.
std::filesystem::path ecrire_etat(const std::filesystem::path& dossier, std::string_view nom_fichier,
                                  const std::string& texte);

// The three reports of the data directory `dossier`: "bd/journal.db",
// "bd/mark.db", and the readings table `releves` (the current one or an
// archive). Return the written file.
std::filesystem::path imprimer_journal(const std::filesystem::path& dossier, std::string_view nom);
std::filesystem::path imprimer_marques(const std::filesystem::path& dossier);
std::filesystem::path imprimer_releves(const std::filesystem::path& dossier, const std::filesystem::path& releves,
                                       std::string_view nom);

}  // namespace corvel::alvo::journal
