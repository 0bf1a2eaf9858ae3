#!/usr/bin/env bash
# Installs the Debian packages the build needs, when they are missing (run as root, or with sudo).
# Usage: tools/setup.sh [core|tests|gui|windows|bench]...   (default: core)
set -euo pipefail

core=(g++ cmake make pkg-config zlib1g-dev libdeflate-dev libcli11-dev libxml2-dev)
tests=(googletest libgtest-dev libbenchmark-dev libpng-dev clang libclang-rt-14-dev libxml2-utils python3
       help2man dpkg-dev lintian appstream man-db clang-format clang-tidy)
bench=(python3-pil mate-backgrounds)
gui=(qt6-base-dev fonts-dejavu-core xvfb xauth)
windows=(g++-mingw-w64-x86-64 libz-mingw-w64-dev wine64 zip wixl python3 xvfb xauth)

wanted=()
for group in "${@:-core}"; do
  case "$group" in
    core) wanted+=("${core[@]}") ;;
    tests) wanted+=("${core[@]}" "${tests[@]}") ;;
    gui) wanted+=("${gui[@]}") ;;
    windows) wanted+=("${windows[@]}") ;;
    bench) wanted+=("${core[@]}" "${tests[@]}" "${gui[@]}" "${bench[@]}") ;;
    *) echo "setup.sh: unknown group $group" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
