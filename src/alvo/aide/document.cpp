/*
 * Turns a help-menu value into the one argument for the desktop opener, or refuses it with
 * CibleRefusee. cible_document trims spaces and tabs, then a_un_schema chooses the branch. A
 * scheme of two or more characters goes to adresse_web, which keeps only http and https addresses
 * with a host. Anything else, a drive path like "C:\x" included, goes to document, which needs an
 * existing regular file.
 */
#include "alvo/aide/document.hpp"

#include <QString>
#include <QUrl>

#include <system_error>

#include "platform/paths.hpp"

namespace corvel::alvo::aide {

namespace {

std::string_view sans_blancs(std::string_view s) {
  const auto debut = s.find_first_not_of(" \t");
  if (debut == std::string_view::npos) return {};
  const auto fin = s.find_last_not_of(" \t");
  return s.substr(debut, fin - debut + 1);
}

// "http:", "mailto:", "file:"...; one letter before ':' is a Windows drive.
bool a_un_schema(std::string_view s) {
  const auto deux_points = s.find(':');
  // Requiring at least two characters before ':' makes "C:\doc.pdf" a file name rather than a
  // scheme.
  if (deux_points == std::string_view::npos || deux_points < 2) return false;
  const auto lettre = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  if (!lettre(s[0])) return false;
  for (std::size_t i = 1; i < deux_points; ++i) {
    const char c = s[i];
    if (!lettre(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return false;
  }
  return true;
}

bool caractere_de_controle_ou_blanc(std::string_view s) {
  for (const char c : s)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return true;
  return false;
}

std::string adresse_web(std::string_view valeur) {
  const std::string texte(valeur);
  if (caractere_de_controle_ou_blanc(valeur)) throw CibleRefusee("Adresse non valide : " + texte);
  const QUrl url(QString::fromStdString(texte), QUrl::StrictMode);
  const QString schema = url.scheme().toLower();
  if (schema != QLatin1String("http") && schema != QLatin1String("https"))
    throw CibleRefusee("Seules les adresses http et https sont ouvertes : " + texte);
  // This runs after the scheme test, so an ftp address gets the scheme message rather than the
  // generic one.
  if (!url.isValid() || url.host().isEmpty()) throw CibleRefusee("Adresse non valide : " + texte);
  return url.toString(QUrl::FullyEncoded).toStdString();
}

std::string document(std::string_view valeur, const std::filesystem::path& dossier) {
  const std::string texte(valeur);
  // Unlike web addresses, file names may hold spaces: only bytes below 0x20 and 0x7F are refused.
  for (const char c : valeur)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) throw CibleRefusee("Nom de document non valide : " + texte);
  const std::filesystem::path chemin =
      valeur.front() == '/' ? std::filesystem::path(texte) : platform::resolve_path(dossier, valeur);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(chemin, ec)) throw CibleRefusee("Document introuvable : " + chemin.string());
  auto absolu = std::filesystem::absolute(chemin, ec);
  if (ec) throw CibleRefusee("Document introuvable : " + chemin.string());
  return absolu.lexically_normal().string();
}

}  // namespace

std::string cible_document(std::string_view valeur, const std::filesystem::path& dossier) {
  const auto v = sans_blancs(valeur);
  if (v.empty()) throw CibleRefusee("Aucune adresse n'est définie");
  return a_un_schema(v) ? adresse_web(v) : document(v, dossier);
}

}  // namespace corvel::alvo::aide
