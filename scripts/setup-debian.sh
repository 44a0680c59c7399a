#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing. Idempotent.
set -euo pipefail
packages=(
    build-essential cmake ninja-build pkg-config python3
    libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libbullet-dev libsqlite3-dev sqlite3
    nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev libstb-dev libepoxy-dev libglm-dev
    libcli11-dev libboost-dev libtweeny-dev zlib1g-dev libpng-dev libplplot-dev plplot-driver-cairo libimgui-dev
    fonts-dejavu-core xvfb xauth xdotool libgl1-mesa-dri libglx-mesa0 libegl1
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    echo "installing: ${missing[*]}"
    sudo_cmd=""
    [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
    $sudo_cmd apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
