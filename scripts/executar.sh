#!/usr/bin/env bash
# Set-up, build and start the program on its embedded database.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/preparar.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" build/runtime/tolv
fi
exec build/runtime/tolv
