#!/usr/bin/env bash
# Renders the PNG sizes of the icons from their SVGs (rsvg-convert from
# librsvg2-bin). The PNGs are kept in the tree so that a build needs no SVG
# renderer; run this again after changing an SVG.
set -euo pipefail
cd "$(dirname "$0")"
for name in ampdesk ampdesk-b; do
  for size in 16 32 48 64 128 256; do
    mkdir -p "${size}x${size}"
    rsvg-convert -w "$size" -h "$size" "$name.svg" -o "${size}x${size}/$name.png"
  done
done
