#!/usr/bin/env bash
# The launcher's main job, end to end on this machine: packs a small demo
# game (the test game's two code modules and its entry template as the code
# package, plus one data package), serves it on 127.0.0.1 with
# launcher-resource-server, and runs the launcher executable against it
# twice: a first install, then a start that finds everything up to date.
# Without BUILD_DIR it first builds only what it runs (release: the packer,
# the launcher, the resource server and the test game's two modules) and
# uses build/release; a BUILD_DIR given is used as it stands.
# Usage: scripts/demo-launcher.sh [BUILD_DIR]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [ $# -eq 0 ]; then
  "$here/scripts/setup.sh" release net_packer net_launcher_app net_launcher_resource_server \
    test_game_Tarnwick test_game_Tarnwick-firstpass
fi
build="$(cd "${1:-$here/build/release}" 2>/dev/null && pwd)" || {
  echo "demo-launcher: no build tree at ${1:-$here/build/release}; build it first (scripts/setup.sh)" >&2
  exit 2
}

packer="$build/tools/packer/packer"
launcher="$build/tools/launcher/launcher"
server="$build/tools/launcher/launcher-resource-server"
game_main="$build/tests/launcher/startup/libTarnwick.so"
game_firstpass="$build/tests/launcher/startup/libTarnwick-firstpass.so"
for f in "$packer" "$launcher" "$server" "$game_main" "$game_firstpass"; do
  [ -e "$f" ] || { echo "demo-launcher: $f is missing; build the tree first" >&2; exit 2; }
done

work="$(mktemp -d "${TMPDIR:-/tmp}/demo-launcher.XXXXXX")"
server_pid=""
cleanup() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

step() { printf '\n== %s\n' "$*"; }

step "packing the demo game"
release="$work/server/1.0.0/Android"
mkdir -p "$release/game/download" "$work/src" "$work/persistent" "$work/streaming"
printf '{"name":"GameEntry","components":["Tarnwick.GameEntry"]}' >"$work/src/gameentry.prefab"
printf 'level one\n' >"$work/src/level1.txt"
"$packer" pack "$release/game/download/hotfix.assetbundle" \
  "Tarnwick.dll.bytes=$game_main" \
  "Tarnwick-firstpass.dll.bytes=$game_firstpass" \
  "gameentry.prefab=$work/src/gameentry.prefab"
"$packer" pack "$release/game/level1.assetbundle" "level1.bytes=$work/src/level1.txt"
(cd "$release" && "$packer" versionfile VersionFile.bytes 1.0.0 \
  first:game/download/hotfix.assetbundle=game/download/hotfix.assetbundle \
  first:game/level1.assetbundle=game/level1.assetbundle)

step "serving it on 127.0.0.1"
"$server" --root "$work/server" --port-file "$work/port" >"$work/server.log" 2>&1 &
server_pid=$!
for _ in $(seq 1 100); do
  [ -s "$work/port" ] && break
  kill -0 "$server_pid" 2>/dev/null || { cat "$work/server.log" >&2; exit 1; }
  sleep 0.05
done
[ -s "$work/port" ] || { echo "demo-launcher: the resource server did not start" >&2; exit 1; }
port="$(cat "$work/port")"
head -n 1 "$work/server.log"
printf '{"SourceUrl": "http://127.0.0.1:%s/", "SourceVersion": "1.0.0"}\n' "$port" >"$work/settings.json"

run_launcher() {
  local log="$1"
  if ! "$launcher" --settings "$work/settings.json" --persistent "$work/persistent" \
      --streaming "$work/streaming" --timeout 60 >"$log" 2>&1; then
    cat "$log"
    echo "demo-launcher: the launcher did not start the game" >&2
    exit 1
  fi
  grep -E '^(launcher: |\[Tarnwick\]|pelmoLog==Resource==)' "$log" | grep -v '^pelmoLog==Resource==补充元数据' || true
}

step "first start: install"
run_launcher "$work/run1.log"
requests_first="$(grep -c '^GET ' "$work/server.log" || true)"
echo "-- the server answered $requests_first requests:"
grep '^GET ' "$work/server.log"

step "second start: everything is up to date"
run_launcher "$work/run2.log"
requests_second="$(grep '^GET ' "$work/server.log" | tail -n +"$((requests_first + 1))")"
echo "-- the server answered:"
echo "$requests_second"
if [ "$(echo "$requests_second" | grep -c .)" -ne 1 ] || ! echo "$requests_second" | grep -q 'VersionFile.bytes'; then
  echo "demo-launcher: the second start fetched more than the version file" >&2
  exit 1
fi

step "done"
echo "installed (in a temporary folder removed on exit): $(cd "$work/persistent" && find . -type f -name '*.assetbundle' | sort | tr '\n' ' ')"
echo "demo-launcher: both starts brought the game up (first install, then up to date)"
