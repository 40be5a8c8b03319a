#pragma once
namespace corvel::alvo {

// Normal: the own ship from its instruments. Fleet: a control station
// following ships reported by others.
enum class Mode { Normal, Flotte };

}  // namespace corvel::alvo
