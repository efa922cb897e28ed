#!/bin/bash
# Reads the files that Vistrel's encoders wrote back with an independent decoder (ImageMagick)
# and checks format, size, depth, alpha and palette against what each save option promises;
# every PNG must also pass pngcheck.
#
# Usage: check_written_files.sh OUTPUT_TESTS_EXE [FOLDER]
#   OUTPUT_TESTS_EXE  the Windows build's output_tests.exe; its test
#                     SaveImageFiles.EachFormatAndOptionWritesTheExpectedFile writes the files
#                     under Wine (DISPLAY and WINEPREFIX as for the other Windows tests)
#   FOLDER            where the files go (default: a new temporary folder, removed afterwards)
# Exit code 0 only when every file is as expected.
set -uo pipefail

identify=/usr/bin/identify
convert=/usr/bin/convert
here="$(cd "$(dirname "$0")" && pwd)"
wine_run="$here/../../scripts/wine-run"

exe="${1:?usage: check_written_files.sh OUTPUT_TESTS_EXE [FOLDER]}"
if [ $# -ge 2 ]; then
    folder="$2"; mkdir -p "$folder"
else
    folder="$(mktemp -d "${TMPDIR:-/tmp}/vistrel-written.XXXXXX")"
    trap 'rm -rf "$folder"' EXIT
fi
for tool in "$identify" "$convert"; do
    [ -x "$tool" ] || { echo "missing $tool (apt-get install imagemagick)"; exit 1; }
done
command -v pngcheck >/dev/null 2>&1 || { echo "missing pngcheck (apt-get install pngcheck)"; exit 1; }
folder="$(cd "$folder" && pwd)"
rm -f "$folder"/*.bmp "$folder"/*.jpg "$folder"/*.png "$folder"/*.gif "$folder"/*.tif

if ! VISTREL_WRITTEN_FILES_DIR="$folder" "$wine_run" 300 "$exe" \
        --gtest_filter=SaveImageFiles.EachFormatAndOptionWritesTheExpectedFile >"$folder/run.log" 2>&1; then
    cat "$folder/run.log"
    echo "FAILED: writing the files"
    exit 1
fi

# The background outside the window shape: 0x00336699 as a settings colour (red 0x99).
background="srgb(153,102,51)"
failures=0
fail() { echo "FAILED: $1"; failures=$((failures + 1)); }

# How the pixels are stored, from the file itself: bits per pixel of a BMP, the colour type of
# a PNG, the class ImageMagick reads a GIF or TIFF into.
storage_of() {
    local file="$1" magick="$2"
    case "$magick" in
    BMP*) echo "bmp-$(od -An -tu2 -j28 -N2 "$file" | tr -d ' ')bit" ;;
    PNG) echo "png-type$("$identify" -format '%[png:IHDR.color-type-orig]' "$file" 2>/dev/null)" ;;
    *) "$identify" -format '%r' "$file" 2>/dev/null | cut -d' ' -f1 ;;
    esac
}

# file | format | alpha | storage | corner pixel (empty: not checked)
while IFS='|' read -r name magick alpha storage corner; do
    [ -z "$name" ] && continue
    file="$folder/$name"
    if [ ! -s "$file" ]; then fail "$name was not written"; continue; fi
    info="$("$identify" -format '%m %w %h %z %A' "$file" 2>/dev/null)"
    read -r got_magick got_width got_height got_depth got_alpha <<<"$info"
    [ "${got_magick:-}" = "$magick" ] || fail "$name: format ${got_magick:-unreadable}, expected $magick"
    [ "${got_width:-}x${got_height:-}" = "64x48" ] || fail "$name: size ${got_width:-?}x${got_height:-?}, expected 64x48"
    [ "${got_depth:-}" = "8" ] || fail "$name: depth ${got_depth:-?}, expected 8"
    case "$alpha" in
    yes) [ "${got_alpha:-}" != "False" ] || fail "$name: no alpha channel, expected one" ;;
    no) [ "${got_alpha:-}" = "False" ] || fail "$name: alpha channel ${got_alpha:-?}, expected none" ;;
    esac
    got_storage="$(storage_of "$file" "$magick")"
    [ "$got_storage" = "$storage" ] || fail "$name: stored as $got_storage, expected $storage"
    if [ -n "$corner" ]; then
        got_corner="$("$convert" "$file" -format '%[pixel:p{0,0}]' info: 2>/dev/null)"
        [ "$got_corner" = "$corner" ] || fail "$name: pixel (0,0) is $got_corner, expected $corner"
    fi
    if [ "$magick" = PNG ] && ! verdict="$(pngcheck -q "$file" 2>&1)"; then fail "$name: pngcheck: $verdict"; fi
    if [ "$alpha" = yes ]; then
        centre="$("$convert" "$file" -format '%[fx:int(255*p{32,24}.a)]' info: 2>/dev/null)"
        [ "$centre" = "255" ] || fail "$name: centre alpha $centre, expected 255"
    fi
    echo "checked $name: $info $got_storage"
done <<EOT
bmp_24.bmp|BMP3|no|bmp-24bit|$background
bmp_transparency.bmp|BMP3|no|bmp-24bit|$background
bmp_8bit.bmp|BMP3|no|bmp-8bit|
jpeg.jpg|JPEG|no|DirectClass|
png_24.png|PNG|no|png-type2|$background
png_alpha.png|PNG|yes|png-type6|srgba(0,0,0,0)
png_8bit.png|PNG|no|png-type3|
png_alpha_8bit.png|PNG|no|png-type3|
gif.gif|GIF|no|PseudoClass|
gif_alpha.gif|GIF|no|PseudoClass|
tiff_24.tif|TIFF|no|DirectClass|$background
tiff_alpha.tif|TIFF|yes|DirectClass|srgba(0,0,0,0)
EOT

if [ $failures -ne 0 ]; then echo "$failures check(s) failed"; exit 1; fi
echo "all written files read back as expected"
