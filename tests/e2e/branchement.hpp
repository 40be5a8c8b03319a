#pragma once
// What the end-to-end tests add to the support library: a COM slot of the
// installation on a pseudo-terminal pair, switched on in centrale's port
// table with its start text, and the centrale alvo_exe started.
#include <optional>
#include <string>

#include "centrale/configuration.hpp"
#include "enregistrement.hpp"
#include "installation.hpp"
#include "programme.hpp"
#include "pty_pair.hpp"
#include "qt_application.hpp"

namespace corvel::e2e {

namespace fs = std::filesystem;
using support::Enregistrement;
using support::Fix;
using support::Installation;
using support::PtyPair;
using support::executer;

inline PtyPair& brancher(Installation& inst, int n, const std::string& start) {
  PtyPair& paire = inst.port(n);
  centrale::Configuration c(inst.donnees());
  c.set_port(n, centrale::ChampPort::Etat, "1");
  c.set_port(n, centrale::ChampPort::Start, start);
  return paire;
}

inline std::optional<pid_t> pid_centrale(const fs::path& donnees) { return support::pid_programme("centrale", donnees); }

}  // namespace corvel::e2e
