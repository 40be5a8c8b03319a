#!/usr/bin/python3
"""Rows of the tide constants table "reference.db" from the TICON-4 extracts.

Writes data/bd/reference.csv (one row per reference port: Nom_port, A1..A24),
which the installation turns into bd/reference.db with `alvoctl importer`,
data/bd/harmoniques.csv (every constituent of each port's TICON-4 file:
Nom_port, Onde, Amplitude in mm, Phase in degrees) for the full harmonic
prediction, and data/bd/reference_sources.txt, the attribution of both.

A1..A10  amplitudes (mm) of Sa Q1 O1 K1 N2 M2 S2 MN4 M4 MS4
A11..A20 their phases (degrees, rounded to whole degrees, Greenwich / UT)
A21      mean level Z0 above chart datum (mm)
A22      0: the phases are referred to UT
A23, A24 0

usage: make_reference_db.py [TIDES_DIR] [OUT_DIR]
  TIDES_DIR defaults to ../shared/data/tides beside the source tree,
  OUT_DIR to data/bd of the source tree.
"""
import csv
import decimal
import json
import pathlib
import sys

PORTS = ["BOULOGNE", "BREST", "CALAIS", "CHERBOURG", "DUNKERQUE", "LA ROCHELLE-PALLICE",
         "LE HAVRE", "PORT-TUDY", "PT DE GRAVE", "ROSCOFF", "ST MALO", "ST NAZAIRE"]
CONSTITUENTS = ["Sa", "Q1", "O1", "K1", "N2", "M2", "S2", "MN4", "M4", "MS4"]

ATTRIBUTION = """\
reference.csv / reference.db: harmonic constants of the twelve reference ports.
Source: TICON-4 (TIdal CONstants based on GESLA-4 sea-level records),
Hart-Davis, M., Dettmering, D., Seitz, F. (2025), SEANOE,
https://doi.org/10.17882/109129, licensed CC BY 4.0
(https://creativecommons.org/licenses/by/4.0/), as imported by the Neaps tide
database (https://github.com/openwatersio/tide-database).
Modified: ten constituents kept, amplitudes in millimetres, phases rounded to
whole degrees; Z0 is the mean of the gauge's hourly heights 2006-2025 above
chart datum. PT DE GRAVE uses the Port-Bloc gauge. harmoniques.csv keeps every
constituent of the station files (amplitudes in millimetres, phases in degrees).
"""


def whole(value: str) -> int:
    """Nearest whole number, halves away from zero (phases are positive)."""
    return int(decimal.Decimal(value).quantize(decimal.Decimal(1), rounding=decimal.ROUND_HALF_UP))


def main() -> int:
    root = pathlib.Path(__file__).resolve().parent.parent
    tides = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else root.parent / "shared" / "data" / "tides"
    out = pathlib.Path(sys.argv[2]) if len(sys.argv) > 2 else root / "data" / "bd"

    constants = {}
    with open(tides / "french_ports_ticon4.csv", newline="", encoding="utf-8") as f:
        for row in csv.DictReader(f):
            constants[(row["port"], row["constituent"])] = (int(row["amplitude_mm"]), whole(row["phase_deg_utc"]))
    z0 = {}
    with open(tides / "french_ports_z0.csv", newline="", encoding="utf-8") as f:
        for row in csv.DictReader(f):
            z0[row["port"]] = int(row["z0_mm"])

    rows = []
    for port in PORTS:
        missing = [c for c in CONSTITUENTS if (port, c) not in constants]
        if missing or port not in z0:
            print(f"make_reference_db: {port}: missing {missing or 'z0'}", file=sys.stderr)
            return 1
        amplitudes = [constants[(port, c)][0] for c in CONSTITUENTS]
        phases = [constants[(port, c)][1] % 360 for c in CONSTITUENTS]
        rows.append([port, *amplitudes, *phases, z0[port], 0, 0, 0])

    # The full sets: the station files named by the Z0 extract.
    full = []
    with open(tides / "french_ports_z0.csv", newline="", encoding="utf-8") as f:
        stations = {row["port"]: row["station_id"] for row in csv.DictReader(f)}
    for port in PORTS:
        station = json.loads((tides / "ticon4_json" / f"{stations[port]}.json").read_text(encoding="utf-8"))
        for c in station["harmonic_constituents"]:
            full.append([port, c["name"], f"{c['amplitude'] * 1000:.3f}", f"{c['phase']:.3f}"])

    out.mkdir(parents=True, exist_ok=True)
    with open(out / "harmoniques.csv", "w", newline="", encoding="utf-8") as f:
        w = csv.writer(f, lineterminator="\n")
        w.writerow(["Nom_port", "Onde", "Amplitude", "Phase"])
        w.writerows(full)
    with open(out / "reference.csv", "w", newline="", encoding="utf-8") as f:
        w = csv.writer(f, lineterminator="\n")
        w.writerow(["Nom_port"] + [f"A{k}" for k in range(1, 25)])
        w.writerows(rows)
    (out / "reference_sources.txt").write_text(ATTRIBUTION, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
