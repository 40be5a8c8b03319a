#pragma once
// The day palette, in the spirit of S-52's day colours.
#include <QColor>

namespace corvel::chartengine::palette {

inline const QColor kSansDonnees{190, 190, 190};
inline const QColor kEstran{164, 196, 154};         // drying: DRVAL1 < 0
inline const QColor kTresPeuProfond{115, 182, 239}; // below the 2 m contour
inline const QColor kPeuProfond{152, 197, 242};     // below the safety contour
inline const QColor kMoyen{186, 213, 225};          // below the 30 m contour
inline const QColor kProfond{232, 244, 246};        // 30 m and more
inline const QColor kTerre{201, 185, 122};
inline const QColor kBati{176, 151, 90};
inline const QColor kCote{82, 90, 92};
inline const QColor kMagenta{197, 69, 195};
inline const QColor kGris{125, 137, 140};
inline const QColor kNoir{0, 0, 0};
inline const QColor kGrille{90, 90, 90, 160};

// S-57 COLOUR codes 1 ... 13.
QColor couleur_s57(int code);

}  // namespace corvel::chartengine::palette
