/*
 * Decides whether a mark's text names an http or https address or a non-executable existing file,
 * and returns its URL.
 */
#include "alvo/navdata/ui/document_informations.hpp"

#include <QDir>
#include <QFileInfo>
#include <QString>

namespace corvel::alvo::navdata::ui {

std::optional<QUrl> document_informations(const QString& texte, const std::filesystem::path& dossier) {
  const QString t = texte.trimmed();
  // Texts of four characters or fewer, blank included, are refused at once.
  if (t.size() <= 4) return std::nullopt;
  if (t.startsWith(QStringLiteral("http"), Qt::CaseInsensitive)) {
    const QUrl url(t, QUrl::StrictMode);
    const QString schema = url.scheme().toLower();
    if (url.isValid() && (schema == "http" || schema == "https") && !url.host().isEmpty()) return url;
    return std::nullopt;
  }
  QFileInfo f(t);
  if (f.isRelative()) f = QFileInfo(QDir(QString::fromStdString(dossier.string())), t);
  // Missing paths, directories and executable files give nothing, so only a plain document is
  // returned as a local-file URL.
  if (!f.exists() || !f.isFile() || f.isExecutable()) return std::nullopt;
  return QUrl::fromLocalFile(f.absoluteFilePath());
}

}  // namespace corvel::alvo::navdata::ui
