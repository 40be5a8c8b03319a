#!/usr/bin/python3
"""A demonstration stream atlas for PORT-TUDY, laid out in a data folder.

Thirteen pages, one per hour from high water - 6 h to high water + 6 h
("delat" -360 ... +360 by 60), each a copy of the demo Groix chart
(cartes/groixqui.bmp) stamped all over "Atlas de démonstration", the hour
("PM+2 h") and "aucune donnée de courant": the demo has no stream data, so
no arrow is drawn. The pages go to cartes/courants/ and their records (the
catalogue's first 13 fields, "Reference", "delat") to
cartes/courants/bdcourants.db, the layout alvo_exe reads.

usage: make_demo_atlas.py DATA_DIR
"""
import pathlib
import sqlite3
import struct
import sys

PORT = "PORT-TUDY"
# The Groix chart's catalogue record (data/bd/cartes.csv): the pages share its edges.
EDGES = (47.82, -3.62, 47.4155589367, -3.02)
SIZE = 1600

# 5 x 7 glyphs of the stamp's characters ('#' = ink).
FONT = {
    " ": ["     "] * 7,
    "A": [" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"],
    "M": ["#   #", "## ##", "# # #", "# # #", "#   #", "#   #", "#   #"],
    "P": ["#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "],
    "a": ["     ", "     ", " ### ", "    #", " ####", "#   #", " ####"],
    "c": ["     ", "     ", " ### ", "#    ", "#    ", "#   #", " ### "],
    "d": ["    #", "    #", " ## #", "#  ##", "#   #", "#   #", " ####"],
    "e": ["     ", "     ", " ### ", "#   #", "#####", "#    ", " ### "],
    "é": ["   # ", "  #  ", " ### ", "#   #", "#####", "#    ", " ### "],
    "h": ["#    ", "#    ", "# ## ", "##  #", "#   #", "#   #", "#   #"],
    "i": ["  #  ", "     ", " ##  ", "  #  ", "  #  ", "  #  ", " ### "],
    "l": [" ##  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "],
    "m": ["     ", "     ", "## # ", "# # #", "# # #", "#   #", "#   #"],
    "n": ["     ", "     ", "# ## ", "##  #", "#   #", "#   #", "#   #"],
    "o": ["     ", "     ", " ### ", "#   #", "#   #", "#   #", " ### "],
    "r": ["     ", "     ", "# ## ", "##  #", "#    ", "#    ", "#    "],
    "s": ["     ", "     ", " ####", "#    ", " ### ", "    #", "#### "],
    "t": [" #   ", " #   ", "###  ", " #   ", " #   ", " #  #", "  ## "],
    "u": ["     ", "     ", "#   #", "#   #", "#   #", "#  ##", " ## #"],
    "+": ["     ", "  #  ", "  #  ", "#####", "  #  ", "  #  ", "     "],
    "-": ["     ", "     ", "     ", "#####", "     ", "     ", "     "],
    "0": [" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "],
    "1": ["  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "],
    "2": [" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"],
    "3": ["#####", "   # ", "  #  ", "   # ", "    #", "#   #", " ### "],
    "4": ["   # ", "  ## ", " # # ", "#  # ", "#####", "   # ", "   # "],
    "5": ["#####", "#    ", "#### ", "    #", "    #", "#   #", " ### "],
    "6": ["  ## ", " #   ", "#    ", "#### ", "#   #", "#   #", " ### "],
}

SEA, LAND, SHORE, GRID, WHITE, INK = 0, 1, 2, 3, 4, 5
SCALE = 2


def hour_text(delat: int) -> str:
    h = delat // 60
    return "PM" if h == 0 else f"PM{h:+d} h"


def read_bmp(path: pathlib.Path):
    data = path.read_bytes()
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height, _, bits = struct.unpack_from("<iiHH", data, 18)
    if bits != 8 or width != SIZE or abs(height) != SIZE:
        raise SystemExit(f"make_demo_atlas: {path}: 8-bit {SIZE} x {SIZE} picture expected")
    palette = bytearray(data[54:offset])
    stride = (width + 3) & ~3
    rows = [bytearray(data[offset + r * stride: offset + r * stride + width]) for r in range(abs(height))]
    if height > 0:
        rows.reverse()  # bottom-up on disk, top-down here
    return palette, rows


def write_bmp(path: pathlib.Path, palette: bytes, rows) -> None:
    width, height = len(rows[0]), len(rows)
    stride = (width + 3) & ~3
    pixels = b"".join(bytes(r) + b"\0" * (stride - width) for r in reversed(rows))
    offset = 14 + 40 + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 0, len(pixels), 2835, 2835, 256, 0)
    path.write_bytes(header + info + bytes(palette) + pixels)


def stamp(rows, x0: int, y0: int, lines) -> None:
    w = max(len(l) for l in lines) * 6 * SCALE + 8
    h = len(lines) * 9 * SCALE + 8
    for y in range(max(0, y0), min(SIZE, y0 + h)):
        for x in range(max(0, x0), min(SIZE, x0 + w)):
            rows[y][x] = WHITE
    for n, line in enumerate(lines):
        for k, ch in enumerate(line):
            glyph = FONT[ch]
            for gy, bits in enumerate(glyph):
                for gx, b in enumerate(bits):
                    if b != "#":
                        continue
                    for sy in range(SCALE):
                        for sx in range(SCALE):
                            x = x0 + 4 + (k * 6 + gx) * SCALE + sx
                            y = y0 + 4 + (n * 9 + gy) * SCALE + sy
                            if 0 <= x < SIZE and 0 <= y < SIZE:
                                rows[y][x] = INK


def main() -> int:
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    data = pathlib.Path(sys.argv[1])
    source = data / "cartes" / "groixqui.bmp"
    palette, base = read_bmp(source)
    palette[WHITE * 4: WHITE * 4 + 4] = bytes((255, 255, 255, 0))
    palette[INK * 4: INK * 4 + 4] = bytes((0, 0, 170, 0))  # BGR: dark red
    out = data / "cartes" / "courants"
    out.mkdir(parents=True, exist_ok=True)
    records = []
    for delat in range(-360, 361, 60):
        lines = ["Atlas de démonstration", hour_text(delat), "aucune donnée de courant"]
        rows = [bytearray(r) for r in base]
        # Stamped every 400 x 200 pixels, rows shifted by half: any window of
        # the magnifier's size shows one.
        for j, y in enumerate(range(10, SIZE, 200)):
            for x in range(10 - (j % 2) * 200, SIZE, 400):
                stamp(rows, x, y, lines)
        name = f"tudy{'m' if delat < 0 else 'p'}{abs(delat):03d}"
        write_bmp(out / f"{name}.bmp", palette, rows)
        records.append((name.upper(), "2024-01-01 00:00:00.000", *EDGES, 0.0, 0.0, float(SIZE), float(SIZE), 1.0,
                        f"Atlas de démonstration, {hour_text(delat)}", f".\\CARTES\\COURANTS\\{name}.bmp", PORT, delat))
    table = out / "bdcourants.db"
    table.unlink(missing_ok=True)
    with sqlite3.connect(table) as db:
        db.execute('CREATE TABLE "bdcourants" ("Carte" VARCHAR(8), "Date de mise à jour" DATETIME, '
                   '"Haut lat" REAL, "Haut long" REAL, "Bas lat" REAL, "Bas long" REAL, "WGS84 lat" REAL, '
                   '"WGS84 long" REAL, "Largeur en pixels" REAL, "Hauteur en pixels" REAL, "Visible" REAL, '
                   '"Informations" VARCHAR(240), "Nom du fichier" VARCHAR(140), "Reference" VARCHAR(30), '
                   '"delat" INTEGER)')
        db.executemany("INSERT INTO bdcourants VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", records)
    db.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
