#!/usr/bin/env bash
# Every C++ file in the tree matches .clang-format; prints the files that do not.
set -euo pipefail
cd "$(dirname "$0")/.."
bad=()
while IFS= read -r f; do
  clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || bad+=("$f")
done < <(git ls-files '*.cpp' '*.h')
if [ ${#bad[@]} -gt 0 ]; then
  printf 'format: %s differs from .clang-format (run clang-format -i on it)\n' "${bad[@]}" >&2
  exit 1
fi
