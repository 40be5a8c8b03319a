#pragma once
// The window titles of the suite and the numbers of the messages its programs
// post to each other. A number means something only to its receiver, so each
// receiver has its own list.
#include <cstdint>
#include <string_view>

namespace corvel::contrats {

using NumeroMessage = std::uint32_t;

inline constexpr std::string_view kTitreAlvo = "alvo_exe";
inline constexpr std::string_view kTitreCentrale = "centrale";
inline constexpr std::string_view kTitreRepetiteurs = "Repetiteurs";
inline constexpr std::string_view kTitreVevizode = "Vevizode";
inline constexpr std::string_view kTitreGrib = "Alvo GRIB";
inline constexpr std::string_view kTitreGsm = "Alvo_gsm";
inline constexpr std::string_view kTitreFtp = "FTP_alvo";

// Received by alvo_exe.
namespace vers_alvo {
inline constexpr NumeroMessage kDisposition = 1124;         // lParam: window width; wParam 1: start Vevizode
inline constexpr NumeroMessage kChargerCarteTxt = 1125;     // load the chart named in "carte.txt"
inline constexpr NumeroMessage kOuvrirPorts = 1126;         // lParam 0: open the ports document
inline constexpr NumeroMessage kPositionJournal = 1127;     // position from the last row of log.db
inline constexpr NumeroMessage kChangementNavire = 1128;    // ship named in sponsor.ini
inline constexpr NumeroMessage kRedessiner = 1129;          // redraw the chart overlays
inline constexpr NumeroMessage kAppelNavire = 1130;         // call banner
inline constexpr NumeroMessage kTamponPlein = 1131;         // centrale's buffer is full: read at once
inline constexpr NumeroMessage kRafraichirJournal = 1226;   // refresh the logbook window
inline constexpr NumeroMessage kRedessinerGrib = 1324;      // redraw, GRIB wind again
inline constexpr NumeroMessage kValeurNavire = 1325;        // wParam 1 depth, 2 COG, 3 SOG; lParam value x 100
inline constexpr NumeroMessage kReleve = 1326;              // fleet: reading; normal: GSM text done
inline constexpr NumeroMessage kAlarmeBoitier = 1327;       // I/O box input wParam 1-4, lParam active
}  // namespace vers_alvo

// Received by centrale.
namespace vers_centrale {
inline constexpr NumeroMessage kMontrer = 1124;             // show and restore the window
inline constexpr NumeroMessage kRechargerRoute = 1125;      // reload "vtrack.dat", clear the logs
inline constexpr NumeroMessage kActiverPorts = 1126;
inline constexpr NumeroMessage kEcrireNmea = 1127;          // write the reception buffer to "nmea.txt"
inline constexpr NumeroMessage kLibererPorts = 1128;
inline constexpr NumeroMessage kTerminer = 1129;            // end one second later
}  // namespace vers_centrale

// Received by repetiteurs.
namespace vers_repetiteurs {
inline constexpr NumeroMessage kAlarme = 1124;              // an alarm of the I/O box was taken
inline constexpr NumeroMessage kMontrerPosition = 1125;     // show the "Position" button
inline constexpr NumeroMessage kCacherOnglets = 1126;
inline constexpr NumeroMessage kMontrerOnglets = 1127;
inline constexpr NumeroMessage kNaviresActifs = 1128;       // boats grid enabled again
inline constexpr NumeroMessage kMontrerAlerte = 1129;
inline constexpr NumeroMessage kCacherAlerte = 1130;
inline constexpr NumeroMessage kRelireNavires = 1131;
inline constexpr NumeroMessage kFermer = 1133;
inline constexpr NumeroMessage kCarteSponsor = 1224;        // "Carte" of sponsor.ini
inline constexpr NumeroMessage kVersJournaux = 1225;        // passed to the log window
inline constexpr NumeroMessage kJournalFerme = 1226;        // logbook handshake
inline constexpr NumeroMessage kRelireJournaux = 1227;
inline constexpr NumeroMessage kRafraichirJauges = 1228;    // gauges from the last history row
}  // namespace vers_repetiteurs

// Received by Vevizode.
namespace vers_vevizode {
inline constexpr NumeroMessage kRedessiner = 1124;
}  // namespace vers_vevizode

// Received by the GSM messaging program.
namespace vers_gsm {
inline constexpr NumeroMessage kAlarme = 1124;              // wParam: the alarm kind recorded
inline constexpr NumeroMessage kAlarmeReelle = 1125;
inline constexpr NumeroMessage kEnvoyerMarque = 1126;       // wParam: record number in mark.db
inline constexpr NumeroMessage kRelais = 1127;              // a command waits in "relais.txt"
inline constexpr NumeroMessage kRepetiteursTermines = 1128;
}  // namespace vers_gsm

// Received by the FTP program.
namespace vers_ftp {
inline constexpr NumeroMessage kRepetiteursTermines = 1124;
}  // namespace vers_ftp

}  // namespace corvel::contrats
