// Peer extremes for the full harmonic engine's tests: the high and low
// waters of the twelve reference ports on a few UTC days, predicted by an
// independent implementation (@neaps/tide-predictor, MIT) from the same
// TICON-4 station files as data/bd/harmoniques.csv.
//
// Never run by the test suite: its output is committed as
// tests/marees/data/extremes_pair_ticon4.txt. To remake it, see
// refaire_extremes.sh beside this file (the package is installed in a
// temporary folder, never in the source tree).
//
// usage: node predire_extremes.mjs PACKAGE_DIR TIDES_DIR > extremes_pair_ticon4.txt
//   PACKAGE_DIR  a folder where `npm install @neaps/tide-predictor@0.11.0` was run
//   TIDES_DIR    the folder of french_ports_z0.csv and ticon4_json/
import fs from "node:fs";
import path from "node:path";
import { pathToFileURL } from "node:url";

const VERSION = "0.11.0";
// Spring and neap days over several years (different nodal angles) and seasons.
const DATES = ["1995-07-12", "2015-03-21", "2015-03-28", "2020-12-14",
               "2024-03-10", "2024-03-17", "2025-10-07", "2025-10-13"];

function fail(message) {
  process.stderr.write(`predire_extremes: ${message}\n`);
  process.exit(1);
}

const [packageDir, tidesDir] = process.argv.slice(2);
if (!packageDir || !tidesDir) fail("usage: node predire_extremes.mjs PACKAGE_DIR TIDES_DIR");
const packageRoot = path.join(packageDir, "node_modules", "@neaps", "tide-predictor");
const manifest = JSON.parse(fs.readFileSync(path.join(packageRoot, "package.json"), "utf8"));
if (manifest.version !== VERSION) fail(`@neaps/tide-predictor ${manifest.version} found, ${VERSION} wanted`);
const { createTidePredictor, constituents: models } =
  await import(pathToFileURL(path.join(packageRoot, manifest.main)).href);

// Port name -> station file, from the Z0 extract (the same pairing as reference.db).
const rows = fs.readFileSync(path.join(tidesDir, "french_ports_z0.csv"), "utf8").trim().split("\n");
const header = rows.shift().split(",");
const col = (name) => header.indexOf(name);
const ports = rows.map((r) => r.split(",")).map((f) => ({ port: f[col("port")], station: f[col("station_id")] }));
if (ports.length !== 12) fail(`${ports.length} ports in french_ports_z0.csv, 12 wanted`);

const two = (n) => String(n).padStart(2, "0");
const hms = (d) => `${two(d.getUTCHours())}:${two(d.getUTCMinutes())}:${two(d.getUTCSeconds())}`;

const out = [];
out.push("# High (PM) and low (BM) waters of the twelve reference ports, UTC days.");
out.push(`# Made by tests/marees/peer/predire_extremes.mjs with @neaps/tide-predictor ${VERSION} (npm, MIT),`);
out.push("# IHO nodal corrections (its default), from every constituent of the TICON-4 station files");
out.push("# (../shared/data/tides/ticon4_json, CC-BY-4.0: Hart-Davis, Dettmering, Seitz (2025), SEANOE,");
out.push("# doi:10.17882/109129, via the Neaps tide database). A peer model, not official predictions.");
out.push("# Heights in metres above the station's mean level (the predictor's own zero, offset off);");
out.push("# add Z0 (A21 of reference.db, the gauge's mean level above chart datum) for chart datum.");
out.push("# PORT;YYYY-MM-DD;PM|BM HH:MM:SS height;...");
for (const { port, station } of ports) {
  const file = path.join(tidesDir, "ticon4_json", `${station}.json`);
  const data = JSON.parse(fs.readFileSync(file, "utf8"));
  const constituents = data.harmonic_constituents;
  if (constituents.length !== 50) fail(`${station}: ${constituents.length} constituents`);
  // The predictor silently drops names it does not know: refuse instead.
  const unknown = constituents.filter((c) => !models[c.name]).map((c) => c.name);
  if (unknown.length) fail(`${station}: unknown constituents ${unknown.join(" ")}`);
  const predictor = createTidePredictor(constituents);
  for (const date of DATES) {
    const start = new Date(`${date}T00:00:00Z`);
    const end = new Date(start.getTime() + 86400e3);
    const extremes = predictor.getExtremesPrediction({ start, end })
      .filter((e) => e.time >= start && e.time < end);
    const fields = extremes.map((e) => `${e.high ? "PM" : "BM"} ${hms(e.time)} ${e.level.toFixed(3)}`);
    out.push([port, date, ...fields].join(";"));
  }
}
process.stdout.write(out.join("\n") + "\n");
