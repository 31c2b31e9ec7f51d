#!/usr/bin/env bash
# Installs what the build needs on a fresh Debian 12 machine and unpacks the
# two third-party source packages (Dear ImGui, stb) into .deps/. When all of it
# is present already this returns at once without touching the network.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
deps="$root/.deps"

packages=(g++ cmake make ninja-build pkg-config dpkg-dev libgtest-dev libgmock-dev libbenchmark-dev
          libfmt-dev libinih-dev fonts-font-awesome
          g++-mingw-w64-x86-64-posix wine64)

need_root() {
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null; then sudo "$@"; else echo "setup: run as root to install: $*" >&2; exit 1; fi
  else
    "$@"
  fi
}

apt_updated=0
apt_update_once() {
  if [ $apt_updated -eq 0 ]; then
    need_root apt-get update -qq || echo "setup: apt-get update reported errors; continuing" >&2
    apt_updated=1
  fi
}

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  apt_update_once
  need_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Source packages come from trixie through a source-only entry: a binary entry
# for another suite would upgrade the machine's own libraries.
fetch_source() {   # package, version, unpacked folder name
  local pkg="$1" version="$2" folder="$3"
  [ -d "$deps/$folder" ] && return 0
  local list=/etc/apt/sources.list.d/trixie-src.sources
  if [ ! -f "$list" ]; then
    need_root tee "$list" >/dev/null <<SRC
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: trixie
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
    apt_updated=0
  fi
  apt_update_once
  mkdir -p "$deps/tmp.$pkg"
  (cd "$deps/tmp.$pkg" && apt-get source -qq --only-source "$pkg=$version")
  local unpacked
  unpacked="$(find "$deps/tmp.$pkg" -mindepth 1 -maxdepth 1 -type d | head -n1)"
  [ -n "$unpacked" ] || { echo "setup: apt-get source $pkg=$version unpacked nothing" >&2; exit 1; }
  mv "$unpacked" "$deps/$folder"
  rm -rf "$deps/tmp.$pkg"
}

mkdir -p "$deps"
fetch_source imgui "1.90.1+ds-1" imgui
fetch_source libstb "0.0~git20241109.5c20573+ds-1" stb

check() { grep -Eq "$2" "$1" 2>/dev/null || { echo "setup: $1 is not $3 ($2 missing)" >&2; exit 1; }; }
check "$deps/imgui/imgui.h" '#define IMGUI_VERSION_NUM +19010' "Dear ImGui 1.90.1"
check "$deps/stb/stb_image.h" 'stb_image - v2.30' "stb_image 2.30"
