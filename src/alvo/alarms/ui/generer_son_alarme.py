#!/usr/bin/env python3
"""Writes the alarm sound of the installation: two short 880 Hz beeps,
8 kHz mono 16-bit PCM WAV (a few kilobytes). The output is byte-for-byte
reproducible: python3 src/alvo/alarms/ui/generer_son_alarme.py data/sons/alarme.wav"""
import math
import struct
import sys
import wave

TAUX = 8000
FREQUENCE = 880.0
BIP = 0.12       # seconds of tone
SILENCE = 0.06   # seconds between and after the beeps
AMPLITUDE = 12000


def echantillons():
    for _ in range(2):
        n = int(BIP * TAUX)
        for i in range(n):
            # Short fades at both ends so that the beep does not click.
            enveloppe = min(1.0, i / 80.0, (n - i) / 80.0)
            yield int(AMPLITUDE * enveloppe * math.sin(2 * math.pi * FREQUENCE * i / TAUX))
        for _ in range(int(SILENCE * TAUX)):
            yield 0


def main(chemin):
    with wave.open(chemin, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(TAUX)
        w.writeframes(b"".join(struct.pack("<h", s) for s in echantillons()))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "data/sons/alarme.wav")
