#!/usr/bin/env bash
# Sets everything up and runs the system's main job: the load test. Builds
# only the load tool (release), then runs it for TCP and then for UDP, each
# against its own server started in the tool on 127.0.0.1. Fails when either
# run fails. The launcher's demo is scripts/demo-launcher.sh.
# Usage: scripts/demo.sh   (CLIENTS, SECONDS_PER_RUN, SIZE, INTERVAL override the run)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/setup.sh" release load
load="$here/build/release/tools/load/load"
status=0
for transport in tcp udp; do
  printf '\n== %s load test\n' "$transport"
  "$load" --transport "$transport" --clients "${CLIENTS:-200}" --seconds "${SECONDS_PER_RUN:-3}" \
    --size "${SIZE:-32}" --interval "${INTERVAL:-100}" || status=1
done
exit "$status"
