#!/usr/bin/python3
"""Draws the suite's menu icons: one geometry, written as SVG and rasterised
to the PNG sizes of the hicolor theme (48, 128, 256) with Pillow.

    /usr/bin/python3 packaging/icons/dessiner_icones.py   (from anywhere)

corvel-alvo: a sloop under sail on a navy tile, the launcher's icon.
corvel-updater: the same tile with a download arrow over a tray.
"""
import os

from PIL import Image, ImageDraw

ICI = os.path.dirname(os.path.abspath(__file__))
TAILLES = (48, 128, 256)
FOND = "#0b3d91"
MER = "#1f78c8"
BLANC = "#ffffff"
COQUE = "#c62828"
VERT = "#2e9d47"

# Shapes on a 256 x 256 grid: (kind, fill, points or box).
def formes(nom):
    f = [("tuile", FOND, (8, 8, 248, 248)), ("rect", MER, (8, 188, 248, 248))]
    if nom == "corvel-alvo":
        f += [
            ("poly", BLANC, [(124, 36), (124, 166), (52, 166)]),        # mainsail
            ("poly", BLANC, [(134, 56), (134, 166), (196, 166)]),       # jib
            ("poly", COQUE, [(40, 174), (216, 174), (192, 204), (64, 204)]),  # hull
        ]
    else:
        f += [
            ("rect", BLANC, (112, 40, 144, 120)),                       # arrow shaft
            ("poly", BLANC, [(76, 112), (180, 112), (128, 164)]),       # arrow head
            ("poly", VERT, [(56, 150), (76, 150), (76, 176), (180, 176), (180, 150),
                            (200, 150), (200, 196), (56, 196)]),        # tray
        ]
    return f

def svg(nom):
    lignes = ['<?xml version="1.0" encoding="UTF-8"?>',
              '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">',
              '  <clipPath id="t"><rect x="8" y="8" width="240" height="240" rx="40"/></clipPath>',
              '  <g clip-path="url(#t)">']
    for kind, couleur, g in formes(nom):
        if kind in ("tuile", "rect"):
            x0, y0, x1, y1 = g
            lignes.append(f'    <rect x="{x0}" y="{y0}" width="{x1 - x0}" height="{y1 - y0}" fill="{couleur}"/>')
        else:
            pts = " ".join(f"{x},{y}" for x, y in g)
            lignes.append(f'    <polygon points="{pts}" fill="{couleur}"/>')
    lignes += ["  </g>", "</svg>", ""]
    return "\n".join(lignes)

def png(nom, taille):
    k = 4  # drawn larger, then reduced: smooth edges
    grand = 256 * k
    img = Image.new("RGBA", (grand, grand), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    for kind, couleur, g in formes(nom):
        if kind in ("tuile", "rect"):
            d.rectangle([c * k for c in g], fill=couleur)
        else:
            d.polygon([(x * k, y * k) for x, y in g], fill=couleur)
    masque = Image.new("L", (grand, grand), 0)
    ImageDraw.Draw(masque).rounded_rectangle([8 * k, 8 * k, 248 * k - 1, 248 * k - 1], radius=40 * k, fill=255)
    img.putalpha(Image.composite(img.getchannel("A"), masque, masque))
    return img.resize((taille, taille), Image.LANCZOS)

def main():
    for nom in ("corvel-alvo", "corvel-updater"):
        with open(os.path.join(ICI, nom + ".svg"), "w", encoding="utf-8") as f:
            f.write(svg(nom))
        for t in TAILLES:
            dossier = os.path.join(ICI, f"{t}x{t}")
            os.makedirs(dossier, exist_ok=True)
            png(nom, t).save(os.path.join(dossier, nom + ".png"), optimize=True)

if __name__ == "__main__":
    main()
