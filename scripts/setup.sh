#!/usr/bin/env bash
# Installs every Debian package the build, tests, fuzzers and benchmarks need,
# then configures and builds the given build flavour (default: debug).
# Usage: scripts/setup.sh [debug|asan|tsan|fuzz|release]   (idempotent)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
flavour="${1:-debug}"

packages=(
  build-essential cmake ninja-build pkg-config git
  clang-14 libclang-rt-14-dev clang-format-14
  zlib1g-dev libssl-dev nlohmann-json3-dev libfmt-dev
  libcurl4-openssl-dev libcpp-httplib-dev liburing-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libenet-dev libmsgpack-cxx-dev libconcurrentqueue-dev
  libjemalloc-dev libprotobuf-dev libboost-dev
  gzip openssl curl python3
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "setup: installing ${missing[*]}"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

build="$here/build/$flavour"
args=(-G Ninja -S "$here" -B "$build")
case "$flavour" in
  debug)   args+=(-DCMAKE_BUILD_TYPE=Debug) ;;
  release) args+=(-DCMAKE_BUILD_TYPE=Release) ;;
  asan)    args+=(-DCMAKE_BUILD_TYPE=Debug -DNET_SANITIZE=address) ;;
  tsan)    args+=(-DCMAKE_BUILD_TYPE=Debug -DNET_SANITIZE=thread) ;;
  fuzz)    args+=(-DCMAKE_BUILD_TYPE=Debug -DNET_FUZZ=ON -DNET_TESTS=OFF -DNET_BENCH=OFF
                  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14) ;;
  *) echo "setup: unknown flavour $flavour" >&2; exit 2 ;;
esac
if [ "${NET_WERROR:-}" = "1" ] && [ "$flavour" != "fuzz" ]; then args+=(-DNET_WERROR=ON); else args+=(-DNET_WERROR=OFF); fi
cmake "${args[@]}" >/dev/null
target="all"
[ "$flavour" = "tsan" ] && target="concurrency_tests"
cmake --build "$build" --target "$target" -j "$(nproc)"
echo "setup: built $flavour in $build"
