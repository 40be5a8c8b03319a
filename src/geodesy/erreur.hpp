#pragma once
// The engine's one error type: every message is the French text shown to the
// user, in UTF-8.
#include <stdexcept>
#include <string>

namespace corvel::geodesy {

class EGeodesie : public std::runtime_error {
 public:
  explicit EGeodesie(const std::string& message) : std::runtime_error(message) {}
};

// Fills each "%s" of a message pattern with the next argument, in order.
std::string Formater(std::string pattern, std::initializer_list<std::string> args);

}  // namespace corvel::geodesy
