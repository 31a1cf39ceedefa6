#!/usr/bin/env bash
# Installs what is missing (Debian 12 packages), then configures and builds
# everything into build/ (the ready runtime folder is build/runtime).
set -euo pipefail
cd "$(dirname "$0")/.."

PACOTES=(cmake ninja-build g++ pkg-config
         qt6-base-dev qt6-base-dev-tools libgl-dev qt6-translations-l10n
         firebird-dev libfbclient2 firebird3.0-server-core
         firebird3.0-server firebird3.0-utils
         libzip-dev libssl-dev libzint-dev zip unzip openssl
         poppler-utils zbar-tools
         xvfb xauth fonts-dejavu-core)
faltam=()
for p in "${PACOTES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || faltam+=("$p")
done
if ((${#faltam[@]})); then
  echo "Instalando: ${faltam[*]}"
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${faltam[@]}"
fi

# A compiler cache, when the machine has one, makes a rebuild from a fresh clone quick.
LANCADOR=()
if command -v ccache >/dev/null 2>&1; then
  LANCADOR=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${LANCADOR[@]}"
cmake --build build -j "$(nproc)"
