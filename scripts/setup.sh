#!/usr/bin/env bash
# Installs the Debian packages the build, tests and fuzzers need (and the
# benchmarks' peer libraries for flavours that build benchmarks), then
# configures and builds the given build flavour (default: debug): every
# target, or only the targets named after it.
# Usage: scripts/setup.sh [debug|asan|tsan|fuzz|release] [target...]   (idempotent)
#   NET_WERROR=0        build without -Werror (default 1: warnings are errors)
#   NET_LOCK_TIMEOUT=N  seconds to wait for the package manager's lock (default 300)
#   NET_JOBS=N          parallel build jobs (default: every processor)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
flavour="${1:-debug}"
shift || true
targets=("$@")
jobs="${NET_JOBS:-$(nproc)}"
lock_timeout="${NET_LOCK_TIMEOUT:-300}"

packages=(
  build-essential cmake ninja-build pkg-config git
  clang-14 libclang-rt-14-dev clang-format-14
  zlib1g-dev libssl-dev nlohmann-json3-dev libfmt-dev
  libcurl4-openssl-dev libcpp-httplib-dev liburing-dev
  libgtest-dev libgmock-dev
  gzip openssl python3
)
# Benchmark-only peers: never linked into a library.
bench_packages=(libbenchmark-dev libmsgpack-cxx-dev libconcurrentqueue-dev libenet-dev
  libjemalloc-dev libprotobuf-dev libboost-dev)
[ "$flavour" = "fuzz" ] || packages+=("${bench_packages[@]}")

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "setup: installing ${missing[*]}"
  # Another apt run (e.g. unattended upgrades) may hold the lock: wait for it.
  apt=(apt-get -o "DPkg::Lock::Timeout=$lock_timeout")
  $sudo env DEBIAN_FRONTEND=noninteractive "${apt[@]}" update -q
  $sudo env DEBIAN_FRONTEND=noninteractive "${apt[@]}" install -y -q --no-install-recommends "${missing[@]}"
fi

build="$here/build/$flavour"
args=(-G Ninja -S "$here" -B "$build")
case "$flavour" in
  debug)   args+=(-DCMAKE_BUILD_TYPE=Debug) ;;
  release) args+=(-DCMAKE_BUILD_TYPE=Release) ;;
  asan)    args+=(-DCMAKE_BUILD_TYPE=Debug -DNET_SANITIZE=address) ;;
  tsan)    args+=(-DCMAKE_BUILD_TYPE=Debug -DNET_SANITIZE=thread) ;;
  fuzz)    args+=(-DCMAKE_BUILD_TYPE=Debug -DNET_FUZZ=ON -DNET_TESTS=OFF -DNET_BENCH=OFF -DNET_TOOLS=OFF
                  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14) ;;
  *) echo "setup: unknown flavour $flavour" >&2; exit 2 ;;
esac
# One default for every caller (demo, tests, CI), so a build folder is never
# rebuilt whole because the switch differs between them. The fuzz build
# (clang) never uses -Werror.
if [ "${NET_WERROR:-1}" = "1" ] && [ "$flavour" != "fuzz" ]; then args+=(-DNET_WERROR=ON); else args+=(-DNET_WERROR=OFF); fi
cmake "${args[@]}" >/dev/null
if ((${#targets[@]} == 0)); then
  targets=(all)
  [ "$flavour" = "tsan" ] && targets=(concurrency_tests)
fi
cmake --build "$build" --target "${targets[@]}" -j "$jobs"
echo "setup: built $flavour in $build"
