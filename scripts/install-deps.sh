#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and test, if any are missing.
# With "fuzz", also what the fuzz targets need (clang with libFuzzer and the sanitizers'
# symboliser); the game itself never does. With "web" or "web-test", only what the web build or its
# browser tests need.
set -euo pipefail

packages=(
    build-essential cmake pkg-config clang-format
    libsdl2-dev libsdl2-ttf-dev libpng-dev libsdl2-mixer-dev libfribidi-dev
    libepoxy-dev libbullet-dev libglm-dev nlohmann-json3-dev libcairo2-dev
    fonts-dejavu-core fonts-droid-fallback fonts-nanum fonts-noto-core libgl1-mesa-dri libegl-mesa0 libegl1
    desktop-file-utils appstream xvfb xauth
    libgtest-dev libgmock-dev libbenchmark-dev
)
case "${1:-}" in
fuzz) packages+=(clang libclang-rt-dev llvm lld) ;;
# The web build: emscripten, and the tools that make its assets smaller to download.
web) packages=(emscripten python3 vorbis-tools pngquant fonts-dejavu-core fonts-droid-fallback fonts-nanum fonts-noto-core) ;;
# Its tests: the browser they drive, and Node.js with npm for Playwright (Debian's, unless a
# Node.js with its own npm is there already).
web-test)
    packages=(chromium)
    if ! command -v node > /dev/null || ! command -v npm > /dev/null; then
        packages+=(nodejs npm)
    fi
    ;;
esac

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
