#!/usr/bin/env bash
# Checks every C++ file of the tree against .clang-format and lists the files that differ.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "clang-format is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
unformatted=()
while IFS= read -r -d '' file; do
    clang-format --dry-run --Werror "$file" >/dev/null 2>&1 || unformatted+=("${file#./}")
done < <(find . \( -path ./.git -o -path './build*' \) -prune -o -type f \
    \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' -o -name '*.cc' \) -print0 | sort -z)
if [ ${#unformatted[@]} -gt 0 ]; then
    echo "Not formatted with clang-format (run clang-format -i on them):" >&2
    printf '    %s\n' "${unformatted[@]}" >&2
    exit 1
fi
echo "Formatting: every C++ file matches .clang-format."
