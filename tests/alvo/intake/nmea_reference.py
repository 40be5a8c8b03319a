#!/usr/bin/python3
"""Reference values of a recording cut into read cycles, parsed with pynmea2.

Reads chunks from standard input: lines of one cycle, in buffer order (the
newest "$" sentence first), chunks separated by a line "=====". For each
chunk prints one JSON object with the quantities the installation's rule rows
select: the newest sentence of each kind whose checksum holds; a later rule
overrides an earlier one for the same quantity.
"""
import json
import sys

import pynmea2


def parse(line):
    try:
        return pynmea2.parse(line, check=True)
    except Exception:  # pynmea2 raises many kinds on malformed or unknown sentences
        return None


def num(x):
    if x is None or x == "":
        return None
    try:
        return float(x)
    except (TypeError, ValueError):
        return None


def newest(msgs, kind, cond=None):
    for m in msgs:
        # Proprietary sentences have no sentence type.
        if getattr(m, "sentence_type", None) == kind and (cond is None or cond(m)):
            return m
    return None


def lat_lon(m):
    try:
        if not m.lat or not m.lon or m.lat_dir not in "NS" or m.lon_dir not in "EW":
            return None
        return (m.latitude, m.longitude)
    except Exception:
        return None


def reference(lines):
    msgs = [m for m in (parse(l) for l in lines) if m is not None]
    out = {}

    def put(key, value):
        if value is not None:
            out[key] = value

    for kind in ("GLL", "GGA", "RMC"):
        m = newest(msgs, kind)
        if m is not None:
            p = lat_lon(m)
            if p is not None:
                put("latitude", p[0])
                put("longitude", p[1])
    m = newest(msgs, "VTG")
    if m is not None:
        put("cog", num(m.true_track))
        put("sog", num(m.spd_over_grnd_kts))
    m = newest(msgs, "RMC")
    if m is not None:
        put("cog", num(m.true_course))
        put("sog", num(m.spd_over_grnd))
    m = newest(msgs, "HDG")
    if m is not None:
        put("heading", num(m.heading))
    m = newest(msgs, "HDT")
    if m is not None:
        put("heading", num(m.heading))
    m = newest(msgs, "VHW")
    if m is not None:
        put("stw", num(m.water_speed_knots))
    m = newest(msgs, "DBT")
    if m is not None:
        put("depth", num(m.depth_meters))
    m = newest(msgs, "DPT")
    if m is not None:
        put("depth", num(m.depth))
    m = newest(msgs, "MWV", lambda m: m.reference == "R")
    if m is not None:
        put("awa", num(m.wind_angle))
        put("aws", num(m.wind_speed))
    m = newest(msgs, "MWV", lambda m: m.reference == "T")
    if m is not None:
        put("tws", num(m.wind_speed))
    m = newest(msgs, "MWD")
    if m is not None:
        put("twd", num(m.direction_true))
        put("tws", num(m.wind_speed_knots))
    return out


def main():
    chunk = []
    for raw in sys.stdin:
        line = raw.rstrip("\r\n")
        if line == "=====":
            print(json.dumps(reference(chunk)))
            chunk = []
        else:
            chunk.append(line)
    if chunk:
        print(json.dumps(reference(chunk)))


if __name__ == "__main__":
    main()
