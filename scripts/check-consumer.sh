#!/usr/bin/env bash
# Builds the small game project in tests/consumer against netcore both ways
# a game can use it, and runs what it built:
#  1. netcore as a subproject (add_subdirectory of this tree),
#  2. the installed package (cmake --install, then find_package(netcore CONFIG)).
# Release builds; only the libraries the consumer links are built.
# Usage: scripts/check-consumer.sh   (after scripts/setup.sh has installed the packages)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="${NET_JOBS:-$(nproc)}"
work="$here/build/consumer"
werror=OFF
[ "${NET_WERROR:-1}" = "1" ] && werror=ON

# Runs the consumer's two programs from a build folder and checks their lines.
check_runs() {
  local build="$1" how="$2" line
  line="$("$build/consumer")"
  [ "$line" = "consumer: -42 netcore in 15 bytes" ] || {
    echo "check-consumer ($how): consumer printed '$line'" >&2; exit 1; }
  line="$("$build/consumer_bindings")"
  [ "$line" = "consumer bindings: 3,-7 spawn in 16 bytes" ] || {
    echo "check-consumer ($how): consumer_bindings printed '$line'" >&2; exit 1; }
  echo "check-consumer ($how): both programs ran"
}

consumer_build() {
  local build="$1"; shift
  cmake -G Ninja -S "$here/tests/consumer" -B "$build" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
  cmake --build "$build" -j "$jobs"
}

echo "-- as a subproject"
consumer_build "$work/subproject" -DNETCORE_SOURCE_DIR="$here" -DNET_WERROR="$werror"
check_runs "$work/subproject" subproject

echo "-- from the installed package"
cmake -G Ninja -S "$here" -B "$here/build/release" -DCMAKE_BUILD_TYPE=Release -DNET_WERROR="$werror" >/dev/null
cmake --build "$here/build/release" --target net_package -j "$jobs"
rm -rf "$work/prefix" "$work/package"
cmake --install "$here/build/release" --prefix "$work/prefix" >/dev/null
consumer_build "$work/package" -DCMAKE_PREFIX_PATH="$work/prefix"
check_runs "$work/package" "installed package"

echo "-- the example game from the installed package"
cmake -G Ninja -S "$here/examples/game" -B "$work/example" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
cmake --build "$work/example" -j "$jobs"
"$work/example/example_game"
