#pragma once
// The chart server protocol between alvo_exe and chartsrv: the mailbox (a
// registry key), the request and answer codes, the three answer files and
// the published frame. Both programs take every name from here.
#include <string_view>

namespace corvel::contrats::serveur_carte {

// The server's window title, by which the client finds it on the bus.
inline constexpr std::string_view kTitre = "Veuillez patienter quelques instants SVP ...";
inline constexpr std::string_view kProgramme = "chartsrv";

// Mailbox: key and section of the registry.
inline constexpr std::string_view kCle = "Software\\Corvel\\ChartPane";
inline constexpr std::string_view kSection = "ALVO";
// Server-only settings: "Cartridge Path" on the key itself, the priority below it.
inline constexpr std::string_view kSectionCle = "";
inline constexpr std::string_view kCheminCartouche = "Cartridge Path";
inline constexpr std::string_view kCheminCartoucheDefaut = "./";
inline constexpr std::string_view kSectionAutres = "Settings\\Other";
inline constexpr std::string_view kPrioriteCartouche = "Cartridge Priority";

// Request values (strings).
inline constexpr std::string_view kCode = "Code";
inline constexpr std::string_view kType = "Type";
inline constexpr std::string_view kLatitude = "Latitude";
inline constexpr std::string_view kLongitude = "Longitude";
inline constexpr std::string_view kRoute = "Route";
inline constexpr std::string_view kCx = "cx";
inline constexpr std::string_view kCy = "cy";
inline constexpr std::string_view kZoom = "Zoom";
inline constexpr std::string_view kObjets = "Objets";
inline constexpr std::string_view kSports = "sports";
inline constexpr std::string_view kStream = "STREAM";
inline constexpr std::string_view kMaryear = "Maryear";
inline constexpr std::string_view kMarmonth = "Marmonth";
inline constexpr std::string_view kMarday = "Marday";
inline constexpr std::string_view kDepth = "Depth";
// Layer values in the order the server hands them over.
inline constexpr std::string_view kCouches[] = {"Grid",  "Front",    "Depth",  "Dlabel", "Slight", "Landmarks",
                                                "Tides", "Depths",   "Soundings", "Seabed", "Ports", "Cautions",
                                                "Tracks", "Lights",  "Buoys",  "Names"};

// Answer values.
inline constexpr std::string_view kRetour = "Retour";
inline constexpr std::string_view kLcx = "lcx";
inline constexpr std::string_view kLcy = "lcy";
inline constexpr std::string_view kHlat = "Hlat";
inline constexpr std::string_view kHlong = "Hlong";
inline constexpr std::string_view kBlat = "Blat";
inline constexpr std::string_view kBlong = "Blong";
inline constexpr std::string_view kLevel = "Level";        // integer
inline constexpr std::string_view kLevelS = "LevelS";
inline constexpr std::string_view kZoomStep = "ZoomStep";  // integer
inline constexpr std::string_view kInfo = "Info";
inline constexpr std::string_view kCourant = "Courant";
inline constexpr std::string_view kDepth1 = "Depth1";
inline constexpr std::string_view kDepth2 = "Depth2";
inline constexpr std::string_view kDebug = "Debug";
inline constexpr std::string_view kDLeft = "DLeft";        // integers
inline constexpr std::string_view kDTop = "DTop";
inline constexpr std::string_view kDWidth = "DWidth";
inline constexpr std::string_view kDHeight = "DHeight";
// The number of the frame published by the last drawing request, written
// before "Retour"; the frame file carries the same number.
inline constexpr std::string_view kImage = "Image";

// Progress markers of "Debug".
inline constexpr std::string_view kDebugPremiereFois = "FirstTime";
inline constexpr std::string_view kDebugEchecInit = "CmInit<>0";
inline constexpr std::string_view kDebugInitialise = "Initialized";
inline constexpr std::string_view kDebugAnalyse = "AnalCode";

// Delivery types.
inline constexpr std::string_view kTypeFermer = "1";
inline constexpr std::string_view kTypeDessiner = "2";
inline constexpr std::string_view kTypeRepondre = "3";
// What the server leaves in "Type" once it has read a request: a close
// message arriving late then asks nothing.
inline constexpr std::string_view kTypeConsomme = "0";
// The client's close: this code with the close type, then the close message.
inline constexpr std::string_view kCodeFermeture = "2";

// Request codes.
namespace requete {
inline constexpr int kSonde = 1;
inline constexpr int kEchelle = 2;
inline constexpr int kPositionEcran = 3;
inline constexpr int kCentrer = 4;
inline constexpr int kZoomAvant = 5;
inline constexpr int kZoomArriere = 6;
inline constexpr int kPerspective = 7;
inline constexpr int kVuePlane = 8;
inline constexpr int kCoins = 10;
inline constexpr int kInformation = 11;
inline constexpr int kPorts = 12;
inline constexpr int kProfondeurDevant = 13;
inline constexpr int kAlarme = 14;
inline constexpr int kCouches = 15;
inline constexpr int kRestriction = 16;
inline constexpr int kMaree = 17;
}  // namespace requete

// Answer codes ("Retour").
namespace reponse {
inline constexpr int kAucune = 0;
inline constexpr int kPret = 1;
inline constexpr int kCouchesDessinees = 2;
inline constexpr int kDessine = 3;
inline constexpr int kCoins = 4;
inline constexpr int kInformation = 5;
inline constexpr int kPorts = 6;
inline constexpr int kZoneReglementee = 7;
inline constexpr int kPasDeZone = 8;
inline constexpr int kProfondeur = 9;
inline constexpr int kMaree = 10;
inline constexpr int kPerspective = 11;
inline constexpr int kPositionEcran = 12;
}  // namespace reponse

// Answer files, in the working directory both programs share.
inline constexpr std::string_view kFichierObjets = "expand.txt";
inline constexpr std::string_view kFichierPorts = "ports.txt";
inline constexpr std::string_view kFichierMaree = "maree.txt";

// The frame: a PNG in the bus runtime folder named after the server's
// encoded title with this suffix, written beside and renamed; its text key
// kCleNumeroImage holds the frame number.
inline constexpr std::string_view kSuffixeImage = ".png";
inline constexpr std::string_view kCleNumeroImage = "Numero";

// Object kinds ("Objets") -> search masks.
inline constexpr unsigned kMasqueSurfaces = 0x6644;
inline constexpr unsigned kMasqueLignes = 0x8002;
inline constexpr unsigned kMasquePoints = 0x11839;
inline constexpr unsigned kMasquesObjets[8] = {0, 0x6644, 0x8002, 0xE646, 0x11839, 0x17E7D, 0x1983B, 0x1FFFF};

// Picture size limits (pixels) for "cx" and "cy".
inline constexpr int kCoteMin = 16;
inline constexpr int kCoteMax = 8192;

}  // namespace corvel::contrats::serveur_carte
