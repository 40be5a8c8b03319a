#!/bin/sh
# Builds the demo raster charts of data/cartes/ and their catalogue rows
# (data/bd/cartes.csv, data/bd/cartesat.csv) from the GSHHG shorelines of
# Debian's gmt-gshhg packages.
#
#   apt-get install -y --no-install-recommends gmt gmt-gshhg-low gmt-gshhg-high gmt-gshhg-full gdal-bin
#   scripts/make_demo_charts.sh            (from the repository root)
#
# Scanned-chart pictures are 8-bit palettised BMP on the Mercator sphere of
# the chart calibration (R = 6378388 m). The catalogue edges are the centres
# of pixel 0 (left, top) and of pixel W (right) and H (bottom): the position
# of an edge maps to that pixel index by rounding, so the raster extent handed
# to GDAL is the edges shifted by half a pixel. A shoreline vertex therefore
# lands exactly on the pixel the chart arithmetic gives for it; the tests
# check this with the vertices written to tests/alvo/charts/points_cote.csv.
# The satellite-style picture is a JPEG on UTM zone 30 (WGS84) whose
# calibration (pixel (0, 0) centre and pixel size) goes to cartesat.db.
set -eu
cd "$(dirname "$0")/.."
OUT=data/cartes
BD=data/bd
TESTS=tests/alvo/charts
mkdir -p "$OUT" "$BD" "$TESTS"
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

R=6378388
MERC="+proj=merc +a=$R +b=$R +lat_ts=0 +lon_0=0 +x_0=0 +y_0=0 +units=m +no_defs"

# Mercator helpers with the catalogue's degrees-per-radian constant.
mx() { awk -v l="$1" -v R=$R 'BEGIN{printf "%.6f", R*l/57.295779}'; }
my() { awk -v p="$1" -v R=$R 'BEGIN{k=57.295779; t=sin((p/k+3.14159265358979323846/2)/2)/cos((p/k+3.14159265358979323846/2)/2); printf "%.6f", R*log(t)}'; }
lat_of() { awk -v y="$1" -v R=$R 'BEGIN{k=57.295779; printf "%.10f", (2*atan2(exp(y/R),1)-3.14159265358979323846/2)*k}'; }

# Palette of the scanned charts: 0 sea, 1 land, 2 shoreline, 3 graticule.
palette_vrt() {
  # $1 input GeoTIFF, $2 output VRT with the colour table
  gdal_translate -q -of VRT "$1" "$2"
  sed -i 's|<ColorInterp>Gray</ColorInterp>|<ColorInterp>Palette</ColorInterp><ColorTable><Entry c1="190" c2="220" c3="245" c4="255"/><Entry c1="240" c2="222" c3="170" c4="255"/><Entry c1="40" c2="40" c3="40" c4="255"/><Entry c1="120" c2="140" c3="175" c4="255"/></ColorTable>|' "$2"
  grep -q '<ColorTable>' "$2" || sed -i 's|<VRTRasterBand \([^>]*\)>|<VRTRasterBand \1><ColorInterp>Palette</ColorInterp><ColorTable><Entry c1="190" c2="220" c3="245" c4="255"/><Entry c1="240" c2="222" c3="170" c4="255"/><Entry c1="40" c2="40" c3="40" c4="255"/><Entry c1="120" c2="140" c3="175" c4="255"/></ColorTable>|' "$2"
}

# GMT multisegment text -> GeoJSON lines (EPSG:4326).
gmt_vers_geojson() {
  awk 'BEGIN{printf "{\"type\":\"FeatureCollection\",\"features\":["; n=0; open=0}
       /^#/ {next}
       /^>/ {if(open){printf "]}}"}; open=0; next}
       NF>=2 {if(!open){if(n++)printf ","; printf "{\"type\":\"Feature\",\"properties\":{},\"geometry\":{\"type\":\"LineString\",\"coordinates\":["; open=1; first=1}
              if(!first)printf ","; printf "[%s,%s]",$1,$2; first=0}
       END{if(open)printf "]}}"; print "]}"}' "$1" > "$2"
}

# Graticule lines every $5 degrees over the region, as GeoJSON.
graticule() {
  awk -v w="$1" -v e="$2" -v s="$3" -v n="$4" -v d="$5" 'BEGIN{
    printf "{\"type\":\"FeatureCollection\",\"features\":["; c=0
    for(l=int(w/d)*d; l<=e; l+=d){ if(l<w) continue; if(c++)printf ","; printf "{\"type\":\"Feature\",\"properties\":{},\"geometry\":{\"type\":\"LineString\",\"coordinates\":[[%.6f,%.6f],[%.6f,%.6f]]}}", l,s,l,n }
    for(p=int(s/d)*d; p<=n; p+=d){ if(p<s) continue; if(c++)printf ","; printf "{\"type\":\"Feature\",\"properties\":{},\"geometry\":{\"type\":\"LineString\",\"coordinates\":[[%.6f,%.6f],[%.6f,%.6f]]}}", w,p,e,p }
    print "]}"}' > "$6"
}

CSV="$BD/cartes.csv"
echo 'Carte,Date de mise à jour,Haut lat,Haut long,Bas lat,Bas long,WGS84 lat,WGS84 long,Largeur en pixels,Hauteur en pixels,Visible,Informations,Nom du fichier,Codage' > "$CSV"
POINTS="$TESTS/points_cote.csv"
echo 'Carte,latitude,longitude' > "$POINTS"

# chart NAME FILE W H LEFT RIGHT TOP GSHHG_RES MASK_STEP GRAT_STEP INFO
chart() {
  nom=$1; fichier=$2; W=$3; H=$4; gauche=$5; droite=$6; haut=$7; res=$8; pas=$9; grat=${10}; info=${11}
  xg=$(mx "$gauche"); xd=$(mx "$droite"); yh=$(my "$haut")
  s=$(awk -v a="$xg" -v b="$xd" -v w="$W" 'BEGIN{printf "%.9f",(b-a)/w}')
  yb=$(awk -v y="$yh" -v s="$s" -v h="$H" 'BEGIN{printf "%.6f", y-s*h}')
  bas=$(lat_of "$yb")
  xmin=$(awk -v x="$xg" -v s="$s" 'BEGIN{printf "%.6f", x-s/2}')
  xmax=$(awk -v x="$xd" -v s="$s" 'BEGIN{printf "%.6f", x-s/2}')
  ymax=$(awk -v y="$yh" -v s="$s" 'BEGIN{printf "%.6f", y+s/2}')
  ymin=$(awk -v y="$yb" -v s="$s" 'BEGIN{printf "%.6f", y+s/2}')
  # Geographic region with a margin, clamped to the globe.
  # Geographic region with a margin, on whole steps of the mask grid,
  # clamped to the globe and to the latitudes Mercator can show.
  region=$(awk -v w="$gauche" -v e="$droite" -v n="$haut" -v s="$bas" -v d="$pas" 'function fl(x){return (x>=0)?int(x):(int(x)==x?x:int(x)-1)}
    BEGIN{m=(e-w)*0.02; w-=m; e+=m; n+=m; s-=m; if(w<-180)w=-180; if(e>180)e=180; if(n>85)n=85; if(s<-85)s=-85;
    w=fl(w/d)*d; s=fl(s/d)*d; e=-fl(-e/d)*d; n=-fl(-n/d)*d; printf "%.6f/%.6f/%.6f/%.6f", w,e,s,n}')
  gmt grdlandmask -R"$region" -I"$pas" -D"$res" -N0/1/0/1/0 -r -G"$TMP/mask.nc"
  gdalwarp -q -overwrite -s_srs EPSG:4326 -t_srs "$MERC" -te "$xmin" "$ymin" "$xmax" "$ymax" -ts "$W" "$H" \
    -r near -ot Byte -dstnodata None "$TMP/mask.nc" "$TMP/m.tif"
  rm -f "$TMP"/*.geojson
  graticule "$gauche" "$droite" "$bas" "$haut" "$grat" "$TMP/grat.geojson"
  # gdal_rasterize projects the WGS84 lines onto the raster's Mercator grid.
  gdal_rasterize -q -b 1 -burn 3 "$TMP/grat.geojson" "$TMP/m.tif"
  gmt coast -R"$region" -D"$res" -W1 -M > "$TMP/shore.txt"
  gmt_vers_geojson "$TMP/shore.txt" "$TMP/shore.geojson"
  gdal_rasterize -q -b 1 -burn 2 "$TMP/shore.geojson" "$TMP/m.tif"
  palette_vrt "$TMP/m.tif" "$TMP/m.vrt"
  gdal_translate -q -of BMP "$TMP/m.vrt" "$OUT/$fichier"
  rm -f "$OUT/$fichier.aux.xml"
  printf '%s,2024-01-01 00:00:00.000,%s,%s,%s,%s,0,0,%s,%s,1,"%s",".\\CARTES\\%s",0\n' \
    "$nom" "$haut" "$gauche" "$bas" "$droite" "$W" "$H" "$info" "$fichier" >> "$CSV"
  # A few shoreline vertices well inside the chart for the calibration test.
  awk -v nom="$nom" -v w="$gauche" -v e="$droite" -v n="$haut" -v s="$bas" '
    /^[>#]/ {next}
    NF>=2 { mw=(e-w)*0.05; mn=(n-s)*0.05; if($1>w+mw && $1<e-mw && $2>s+mn && $2<n-mn){ c++; if(c%97==1 && k<6){ printf "%s,%s,%s\n", nom,$2,$1; k++ } } }' "$TMP/shore.txt" >> "$POINTS"
}

# World overviews (GSHHG low resolution, small features dropped by the mask step).
chart Monde monde.bmp 900 698 -180 180 80 l 0.25 30 "Monde, Mercator"
chart Map map.bmp 600 465 -180 180 80 l 0.4 30 "Planisphère"
# Nested charts of the Lorient coast, from about 1:500 000 to 1:25 000
# (0.1 mm per pixel, a 254 dpi scan, true scale at the chart's latitude).
chart BRETSUD bretsud.bmp 1600 1600 -4.60 -1.90 48.05 i 0.002 0.5 "Bretagne sud, 1:500 000 environ"
chart GROIXQUI groixqui.bmp 1600 1600 -3.62 -3.02 47.82 h 0.0005 0.1 "De Groix à Quiberon, 1:150 000 environ"
chart LORIENT lorient.bmp 1600 1600 -3.50 -3.26 47.76 f 0.00015 0.05 "Lorient, Groix, 1:60 000 environ"
chart GAVRES gavres.bmp 1600 1600 -3.40 -3.33 47.72 f 0.00005 0.01 "Port-Louis, Gâvres, 1:25 000 environ"

# Satellite-style picture on UTM zone 30 north, 12 m pixels.
SAT=satgavre.jpg
SW=640; SH=480; PIX=12
E0=468000; N0=5287000          # top-left corner of the picture (pixel edge)
EMAX=$((E0 + SW * PIX)); NMIN=$((N0 - SH * PIX))
UTM="EPSG:32630"
gmt grdlandmask -R-3.48/-3.24/47.62/47.75 -I0.0001 -Df -N0/1/0/1/0 -r -G"$TMP/smask.nc"
gdalwarp -q -overwrite -s_srs EPSG:4326 -t_srs "$UTM" -te $E0 $NMIN $EMAX $N0 -ts $SW $SH -r near -ot Byte \
  -dstnodata None "$TMP/smask.nc" "$TMP/s.tif"
printf '0 18 45 70\n1 70 95 45\n' > "$TMP/scol.txt"
gdaldem color-relief -q "$TMP/s.tif" "$TMP/scol.txt" "$TMP/s_rgb.tif"
gdal_translate -q -of JPEG -co QUALITY=70 "$TMP/s_rgb.tif" "$OUT/$SAT"
rm -f "$OUT/$SAT.aux.xml"
# Catalogue edges: the geographic box inside the picture's four corners.
corners=$(printf '%s %s\n%s %s\n%s %s\n%s %s\n' $E0 $N0 $EMAX $N0 $E0 $NMIN $EMAX $NMIN |
  gdaltransform -s_srs "$UTM" -t_srs EPSG:4326 -output_xy)
haut=$(echo "$corners" | awk 'NR<=2{if(!m||$2<v){v=$2;m=1}} END{printf "%.8f",v}')
bas=$(echo "$corners" | awk 'NR>2{if(!m||$2>v){v=$2;m=1}} END{printf "%.8f",v}')
gauche=$(echo "$corners" | awk 'NR==1||NR==3{if(!m||$1>v){v=$1;m=1}} END{printf "%.8f",v}')
droite=$(echo "$corners" | awk 'NR==2||NR==4{if(!m||$1<v){v=$1;m=1}} END{printf "%.8f",v}')
printf 'SATGAVRE,2024-01-01 00:00:00.000,%s,%s,%s,%s,0,0,%s,%s,0,"%s",".\\CARTES\\%s",-2\n' \
  "$haut" "$gauche" "$bas" "$droite" "$SW" "$SH" "Photo satellite Gâvres (UTM 30)" "$SAT" >> "$CSV"
echo 'Carte,Fuseau,X_depart,Y_depart,increment_x,increment_y' > "$BD/cartesat.csv"
echo "SATGAVRE,30,$((E0 + PIX / 2)),$((N0 - PIX / 2)),$PIX,-$PIX" >> "$BD/cartesat.csv"
ls -l "$OUT"
