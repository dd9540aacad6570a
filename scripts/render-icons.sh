#!/usr/bin/env bash
# Renders the icon from ui/icons/lanwake.svg, the one drawing of it, at the sizes desktops
# ask for: the window icon's PNGs for Linux, and ui/icons/lanwake.ico for Windows, which
# holds the drawing at every size Windows shows a program's icon at, from 100 % to 200 %
# scale. Run it after changing
# the drawing: the files are kept with the sources, so that neither building nor starting
# lanwake needs an SVG renderer. Tests check that they still show the drawing.
set -euo pipefail
cd "$(dirname "$0")/.."

command -v rsvg-convert >/dev/null || { echo "render-icons needs rsvg-convert (librsvg2-bin)" >&2; exit 1; }
command -v convert >/dev/null || { echo "render-icons needs convert (imagemagick)" >&2; exit 1; }
for size in 16 32 48 64; do
    rsvg-convert --width="$size" --height="$size" --output="ui/icons/lanwake-$size.png" \
        ui/icons/lanwake.svg
done

rendered=$(mktemp -d)
trap 'rm -rf "$rendered"' EXIT
images=()
for size in 16 20 24 32 40 48 64 256; do
    rsvg-convert --width="$size" --height="$size" --output="$rendered/$size.png" \
        ui/icons/lanwake.svg
    images+=("$rendered/$size.png")
done
# ImageMagick keeps the sizes up to 64 as bitmaps, which Windows reads without a PNG
# decoder (under Wine, without loading one at start-up), and 256 as PNG.
convert "${images[@]}" -define png:exclude-chunks=date,time ui/icons/lanwake.ico
ls -l ui/icons/lanwake-*.png ui/icons/lanwake.ico
