#!/usr/bin/env bash
# Fresh machine to running program: installs what is missing, builds, lays down the sample
# settings and database folders where the program looks by default (never touching
# folders that already exist), and starts the program on them.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh

if [ -x build/bin/vestara-sampledb ]; then
  build/bin/vestara-sampledb --default-folders
fi

if [ "$(id -u)" -eq 0 ]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: starting the program under Xvfb (xvfb-run)."
  exec xvfb-run -a -s '-screen 0 1600x1000x24' build/bin/vestara
fi
exec build/bin/vestara
