#!/usr/bin/env bash
# Writes into OUT_DIR a copy of the cell SOURCE (.000) with one tidal stream
# panel (TS_PAD) added at LON LAT, through GDAL's S-57 writer: the shared
# cells hold no stream station.
set -euo pipefail
source_cell=$1 out_dir=$2 lon=$3 lat=$4
export OGR_S57_OPTIONS="RETURN_PRIMITIVES=ON,RETURN_LINKAGES=ON,LNAM_REFS=ON"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The object and the isolated node it points at, numbered past the cell's own.
cat > "$work/ts_pad.geojson" <<JSON
{"type":"FeatureCollection","name":"TS_PAD","features":[{"type":"Feature","properties":{"RCID":900000,"PRIM":1,"GRUP":2,"OBJL":138,"RVER":1,"AGEN":550,"FIDN":123456789,"FIDS":1,"NAME_RCNM":[110],"NAME_RCID":[900001],"ORNT":[255],"USAG":[255],"MASK":[255],"OBJNAM":"Test stream panel"},"geometry":{"type":"Point","coordinates":[$lon,$lat]}}]}
JSON
cat > "$work/noeud.geojson" <<JSON
{"type":"FeatureCollection","name":"IsolatedNode","features":[{"type":"Feature","properties":{"RCNM":110,"RCID":900001,"RVER":1,"RUIN":1},"geometry":{"type":"Point","coordinates":[$lon,$lat]}}]}
JSON
{
  echo "<OGRVRTDataSource>"
  for layer in $(ogrinfo -ro -q "$source_cell" 2>/dev/null | awk -F': ' '/^[0-9]+:/{split($2, a, " "); print a[1]}'); do
    case $layer in
      DSID) ;;  # written by the driver itself
      IsolatedNode)
        echo "<OGRVRTUnionLayer name=\"IsolatedNode\">"
        echo "<OGRVRTLayer name=\"a\"><SrcDataSource>$source_cell</SrcDataSource><SrcLayer>IsolatedNode</SrcLayer></OGRVRTLayer>"
        echo "<OGRVRTLayer name=\"b\"><SrcDataSource>$work/noeud.geojson</SrcDataSource><SrcLayer>IsolatedNode</SrcLayer></OGRVRTLayer>"
        echo "</OGRVRTUnionLayer>" ;;
      *) echo "<OGRVRTLayer name=\"$layer\"><SrcDataSource>$source_cell</SrcDataSource><SrcLayer>$layer</SrcLayer></OGRVRTLayer>" ;;
    esac
  done
  echo "<OGRVRTLayer name=\"TS_PAD\"><SrcDataSource>$work/ts_pad.geojson</SrcDataSource><SrcLayer>TS_PAD</SrcLayer></OGRVRTLayer>"
  echo "</OGRVRTDataSource>"
} > "$work/cellule.vrt"
mkdir -p "$out_dir"
ogr2ogr -f S57 "$out_dir/$(basename "$source_cell")" "$work/cellule.vrt"
