#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the game need.
# Idempotent: when everything is present it prints one line and touches nothing.
set -euo pipefail

# One place for the list; add new build or run-time dependencies here.
PACKAGES=(
    cmake
    ninja-build
    g++
    clang
    libclang-rt-14-dev
    python3
    pkg-config
    nlohmann-json3-dev
    libgtest-dev
    libgmock-dev
    libbenchmark-dev
    libglm-dev
    libbullet-dev
    librecast-dev
    libsdl2-dev
    libsdl2-mixer-dev
    libsdl2-ttf-dev
    libepoxy-dev
    libgl1-mesa-dri
    libpng-dev
    glslang-tools
    fonts-dejavu-core
    xvfb
    xauth
)

missing=()
for pkg in "${PACKAGES[@]}"; do
    # "ii" is installed; anything else (absent, removed, half-configured) needs an install.
    status=$(dpkg-query -W -f='${db:Status-Abbrev}' "$pkg" 2>/dev/null || true)
    if [[ "$status" != ii* ]]; then
        missing+=("$pkg")
    fi
done

if [[ ${#missing[@]} -eq 0 ]]; then
    echo "setup: all ${#PACKAGES[@]} packages present"
    exit 0
fi

echo "setup: installing ${#missing[@]} missing package(s): ${missing[*]}"

if [[ $(id -u) -eq 0 ]]; then
    as_root=()
elif command -v sudo >/dev/null 2>&1; then
    as_root=(sudo)
else
    echo "setup: not root and sudo is not available; install these as root:" >&2
    echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
fi

export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
echo "setup: done"
