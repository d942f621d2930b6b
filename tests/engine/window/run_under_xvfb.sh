#!/usr/bin/env bash
# Runs a test binary on a virtual X display. Exit 77 (skipped) when xvfb-run is missing.
set -euo pipefail
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "run_under_xvfb: xvfb-run is not installed (Debian package xvfb); skipping" >&2
    exit 77
fi
# 24-bit colour: xvfb-run's default 8-bit screen has no OpenGL visual.
exec xvfb-run -a -s "-screen 0 1600x1000x24 +extension GLX +render -noreset" "$@"
