#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need; only what is
# missing, so a machine that has them all makes no network call.
set -euo pipefail

PKGS=(
  build-essential cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-tools-dev qt6-webengine-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libzip-dev libchm-dev libsqlite3-dev
  xvfb xauth fonts-dejavu-core xdg-user-dirs
  libdbd-xbase-perl python3-dbfread poppler-utils tinyproxy-bin zip unzip
  # An independent reader of the RTF, DOCX and PDF files the program writes (Writer, no GUI).
  libreoffice-writer-nogui
)

missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "deps: installing ${missing[*]}"
  SUDO=()
  [ "$(id -u)" -eq 0 ] || SUDO=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${SUDO[@]}" apt-get update -q
  "${SUDO[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
