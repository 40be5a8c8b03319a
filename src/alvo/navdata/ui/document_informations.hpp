#pragma once
// What the "i" button of the marks dialog may open from a mark's text: a web
// address (http or https with a host) or an existing file that is not a
// program. Anything else is never handed to the desktop.
#include <QUrl>

#include <filesystem>
#include <optional>

class QString;

namespace corvel::alvo::navdata::ui {

// The address or file named by `texte`; a relative file name is taken below
// `dossier` (the data directory).
std::optional<QUrl> document_informations(const QString& texte, const std::filesystem::path& dossier);

}  // namespace corvel::alvo::navdata::ui
