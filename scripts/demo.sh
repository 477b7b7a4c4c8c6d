#!/usr/bin/env bash
# Sets everything up and runs the system's main job: the launcher brings a
# demo game up to date from a local resource server and starts it. Builds
# only what the demo runs (release): the packer, the launcher, the resource
# server and the test game's two modules.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/setup.sh" release net_packer net_launcher_app net_launcher_resource_server \
  test_game_Tarnwick test_game_Tarnwick-firstpass
exec "$here/scripts/demo-launcher.sh" "$here/build/release"
