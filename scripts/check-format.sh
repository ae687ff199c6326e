#!/usr/bin/env bash
# Checks that the C++ files changed since BASE are laid out as .clang-format says.
#   check-format.sh [BASE]   BASE defaults to the last commit's parent, so a fresh clone checks
#                            what the latest change brought (a merge: everything it merged).
# Prints the files that differ, with the changes clang-format would make; exits 1 when there are any.
set -euo pipefail
cd "$(dirname "$0")/.."
base=${1:-HEAD~1}
git rev-parse -q --verify "$base^{commit}" >/dev/null || base=$(git hash-object -t tree /dev/null)

mapfile -t files < <(git diff --name-only --diff-filter=ACMR "$base" -- '*.cpp' '*.h' | sort -u)
status=0
diffs=$(mktemp)
trap 'rm -f "$diffs"' EXIT
for file in "${files[@]}"; do
	[ -f "$file" ] || continue
	if ! clang-format --style=file "$file" | diff -u "$file" - >"$diffs" 2>&1; then
		echo "== $file is not formatted (clang-format -i $file):"
		head -40 "$diffs"
		status=1
	fi
done
[ $status -eq 0 ] && echo "formatting: ${#files[@]} changed files as .clang-format says"
exit $status
