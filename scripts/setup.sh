#!/usr/bin/env bash
# Installs the Debian packages a build needs, plus the test tools.
#   scripts/setup.sh [--no-gui]      (or TOBRINE_BUILD_GUI=OFF in the environment)
# Without the Qt programs (TOBRINE_BUILD_GUI=OFF) Qt is not installed.
# Quick when everything is already there: apt is only touched for missing packages.
set -euo pipefail

gui=${TOBRINE_BUILD_GUI:-ON}
for arg in "$@"; do
  case $arg in
    --no-gui) gui=OFF ;;
    --gui) gui=ON ;;
    *) echo "usage: $0 [--gui|--no-gui]" >&2; exit 2 ;;
  esac
done

# The programs: compiler, generators, libraries; help2man for the man pages, dpkg-dev and file
# for the Debian package.
packages=(
  build-essential cmake ninja-build pkg-config
  bison flex
  libcli11-dev libtomlplusplus-dev nlohmann-json3-dev libudev-dev libsqlite3-dev
  help2man dpkg-dev file
)
# The tests, benchmarks, sanitizer and fuzz builds, and the tools they call.
packages+=(
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev clang-format clang-tidy
  srecord binutils python3
)
# The Qt programs and their offscreen and X tests; lupdate/lrelease for the translations and Qt's
# own texts in those languages.
case ${gui^^} in
  ON | 1 | YES | TRUE) packages+=(qt6-base-dev qt6-base-dev-tools qt6-l10n-tools qt6-translations-l10n
    libgl-dev xvfb xauth) ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo=""
  [[ $(id -u) -eq 0 ]] || sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
else
  echo "setup: all dependencies present"
fi
