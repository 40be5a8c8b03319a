#!/usr/bin/env python3
"""Replays an NMEA recording into a serial device (a pseudo-terminal in the
demo) as an instrument would send it: CR LF ended sentences at a steady pace,
from the start again at the end, until stopped.

    scripts/replay_nmea.py RECORDING DEVICE [--rate LINES_PER_S] [--from LINE]
                           [--sentences RMC,GGA,...]

--sentences keeps only the sentences of those kinds (the three letters after
the talker); --from still counts the recording's lines.
"""
import argparse
import os
import sys
import time


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("recording")
    p.add_argument("device")
    p.add_argument("--rate", type=float, default=40.0, help="lines a second (default 40)")
    p.add_argument("--from", dest="start", type=int, default=0, help="first line, from 0")
    p.add_argument("--sentences", default="", help="kinds of sentence kept, comma separated (default all)")
    a = p.parse_args()
    if a.rate <= 0:
        sys.exit("replay_nmea: --rate doit être positif")
    with open(a.recording, "rb") as f:
        lines = [l.rstrip(b"\r\n") for l in f if l.strip()]
    if not lines:
        sys.exit("replay_nmea: enregistrement vide : " + a.recording)
    start = a.start % len(lines)
    kinds = {k.strip().upper().encode() for k in a.sentences.split(",") if k.strip()}
    if kinds:
        kept = [(n, l) for n, l in enumerate(lines) if l[3:6] in kinds]
        if not kept:
            sys.exit("replay_nmea: aucune phrase " + a.sentences + " dans " + a.recording)
        # The first kept line at or after --from, else from the start again.
        start = next((k for k, (n, _) in enumerate(kept) if n >= start), 0)
        lines = [l for _, l in kept]
    fd = os.open(a.device, os.O_WRONLY | os.O_NOCTTY)
    period = 1.0 / a.rate
    i = start
    deadline = time.monotonic()
    try:
        while True:
            os.write(fd, lines[i] + b"\r\n")
            i = (i + 1) % len(lines)
            deadline += period
            delay = deadline - time.monotonic()
            if delay > 0:
                time.sleep(delay)
            else:
                deadline = time.monotonic()  # late (a stalled port): no burst afterwards
    except (KeyboardInterrupt, BrokenPipeError):
        pass
    except OSError as e:
        sys.exit("replay_nmea: " + a.device + " : " + e.strerror)
    finally:
        os.close(fd)


if __name__ == "__main__":
    main()
