#pragma once
// What the support needs to reach this machine: its addresses and the
// server's password, in place of the installation's "ip.bat".
#include <string>
#include <vector>

namespace corvel::alvo::aide {

// The addresses of the interfaces that are up, loopback and link-local ones
// left out: IPv4 first, then IPv6.
std::vector<std::string> adresses_machine();

// The text shown once the server runs.
std::string texte_acces(const std::vector<std::string>& adresses, const std::string& mot_de_passe);

}  // namespace corvel::alvo::aide
