/*
 * Maps S-57 COLOUR codes to fixed day RGB colours, and any code outside 1 to 13 gets the same grey
 * as code 7.
 */
#include "chartengine/palette.hpp"

namespace corvel::chartengine::palette {

QColor couleur_s57(int code) {
  switch (code) {
    case 1: return {255, 255, 255};
    case 2: return {0, 0, 0};
    case 3: return {214, 30, 30};
    case 4: return {0, 150, 60};
    case 5: return {30, 60, 220};
    case 6: return {245, 210, 0};
    case 7: return {140, 140, 140};
    case 8: return {140, 90, 40};
    case 9: return {255, 180, 0};
    case 10: return {140, 60, 200};
    case 11: return {255, 130, 0};
    case 12: return {220, 0, 220};
    case 13: return {255, 160, 190};
    default: return {140, 140, 140};
  }
}

}  // namespace corvel::chartengine::palette
