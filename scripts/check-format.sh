#!/usr/bin/env bash
# Fails when a C++ file of the tree differs from the project's .clang-format.
# The version is pinned (setup.sh installs clang-format-14): another version
# formats some constructs differently.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
format="${CLANG_FORMAT:-clang-format-14}"
bad=()
while IFS= read -r -d '' f; do
  "$format" --dry-run --Werror "$f" >/dev/null 2>&1 || bad+=("$f")
done < <(git ls-files -z '*.h' '*.cpp')
if ((${#bad[@]})); then
  echo "check-format: these files differ from .clang-format (run $format -i on them):" >&2
  printf '  %s\n' "${bad[@]}" >&2
  exit 1
fi
echo "check-format: clean"
