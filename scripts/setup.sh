#!/usr/bin/env bash
# Installs the Debian packages that building, running or testing the viewer needs.
# Usage: scripts/setup.sh run|test
set -euo pipefail

build_packages=(cmake g++ make pkgconf qt6-base-dev libgl-dev libxcb1-dev fonts-liberation)
test_packages=(xvfb xauth xdotool x11-utils openbox
               g++-mingw-w64-i686 binutils-mingw-w64-i686 python3-pefile icoutils strace)

wanted=("${build_packages[@]}")
[[ "${1:-run}" == test ]] && wanted+=("${test_packages[@]}")

missing=()
for pkg in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
done
((${#missing[@]} == 0)) && exit 0

if [[ $(id -u) -eq 0 ]]; then
    sudo=()
elif command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
    sudo=(sudo)
else
    echo "Missing packages; install them with:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
