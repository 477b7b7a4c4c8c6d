#!/usr/bin/env bash
# Sets everything up and runs the system's main job: the launcher brings a
# demo game up to date from a local resource server and starts it.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/setup.sh" debug
if [ -x "$here/scripts/demo-launcher.sh" ]; then
  exec "$here/scripts/demo-launcher.sh" "$here/build/debug"
fi
echo "demo: everything is built in build/debug; the launcher's demo is not part of this tree yet."
