/*
 * Carries the Contexte helpers: resolving a path under the data directory, posting to a companion
 * window, and writing a table either through the write queue or directly inside one transaction.
 */
#include "alvo/noyau/contexte.hpp"

#include "platform/bus_client.hpp"
#include "platform/paths.hpp"

namespace corvel::alvo {

std::filesystem::path Contexte::chemin(std::string_view relatif) const { return platform::resolve_path(dossier, relatif); }

void Contexte::poster(std::string_view titre, std::uint32_t msg, std::int64_t w, std::int64_t l) {
  // When the companion's window is not found, the message is dropped without any error.
  if (platform::find_window(titre)) platform::post_message(titre, msg, w, l);
}

void Contexte::ecrire_table(const std::filesystem::path& fichier, const platform::TableSchema& schema,
                            platform::TableChange change, std::string quoi) const {
  if (ecritures) {
    ecritures->write(fichier, schema, std::move(change), std::move(quoi));
    return;
  }
  // Without a queue the table is opened or created with its schema, and `change` runs inside the
  // transaction. The commit comes only after `change` returns.
  auto t = platform::Table::open_or_create(fichier, schema);
  platform::TableTransaction tx(t);
  change(t);
  tx.commit();
}

}  // namespace corvel::alvo
