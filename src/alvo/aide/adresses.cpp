/*
 * Lists this machine's usable IP addresses and turns them, with the assistance password, into the
 * text shown to the user. adresses_machine skips interfaces that are down, not running or
 * loopback, and skips loopback or link-local addresses. It returns the IPv4 addresses before the
 * IPv6 ones. texte_acces uses the list it is given as it stands.
 */
#include "alvo/aide/adresses.hpp"

#include <QHostAddress>
#include <QNetworkInterface>

namespace corvel::alvo::aide {

std::vector<std::string> adresses_machine() {
  std::vector<std::string> v4, v6;
  for (const auto& interface : QNetworkInterface::allInterfaces()) {
    const auto f = interface.flags();
    if (!f.testFlag(QNetworkInterface::IsUp) || !f.testFlag(QNetworkInterface::IsRunning) ||
        f.testFlag(QNetworkInterface::IsLoopBack))
      continue;
    for (const auto& entree : interface.addressEntries()) {
      const QHostAddress a = entree.ip();
      if (a.isLoopback() || a.isLinkLocal()) continue;
      if (a.protocol() == QAbstractSocket::IPv4Protocol)
        v4.push_back(a.toString().toStdString());
      else if (a.protocol() == QAbstractSocket::IPv6Protocol)
        v6.push_back(a.toString().toStdString());
    }
  }
  // Appending the IPv6 list after the IPv4 one gives the IPv4-first order. Within each family,
  // Qt's interface order is kept.
  v4.insert(v4.end(), v6.begin(), v6.end());
  return v4;
}

std::string texte_acces(const std::vector<std::string>& adresses, const std::string& mot_de_passe) {
  std::string t;
  if (adresses.empty()) {
    t = "Aucune adresse réseau : vérifiez votre connexion Internet\n";
  } else {
    // One address gets the singular heading, two or more get the plural.
    t = adresses.size() == 1 ? "Adresse IP de cet ordinateur :\n" : "Adresses IP de cet ordinateur :\n";
    for (const auto& a : adresses) t += "    " + a + "\n";
  }
  t += "\nMot de passe : " + mot_de_passe;
  return t;
}

}  // namespace corvel::alvo::aide
