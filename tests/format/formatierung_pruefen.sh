#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Morvantis developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Every C++ file of the source tree is formatted as .clang-format says, by the clang-format of
# the Debian release the project is built on: the places it would change and the files they are
# in are named, and the test fails.
#
# usage: formatierung_pruefen.sh SOURCE_DIR CLANG_FORMAT
set -uo pipefail

quelle=$(cd "$1" && pwd)
clang_format=$2

dateien=()
while IFS= read -r -d '' datei; do
    dateien+=("$datei")
done < <(find "$quelle" \( -path "$quelle/build" -o -path "$quelle/.git" \) -prune -o \
    -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
[ ${#dateien[@]} -gt 0 ] || { echo "FAIL: no C++ files below $quelle" >&2; exit 1; }

# One run over all files: --dry-run reports every place it would change as
# "FILE:LINE:COLUMN: error: code should be clang-formatted", and --Werror fails on any.
if bericht=$("$clang_format" --style=file --dry-run --Werror "${dateien[@]}" 2>&1); then
    echo "all ${#dateien[@]} files formatted"
    exit 0
fi
echo "$bericht" | head -n 60 >&2
ungeformt=$(sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' <<<"$bericht" |
    sort -u)
if [ -z "$ungeformt" ]; then
    echo "FAIL: clang-format could not check the files" >&2
else
    echo "FAIL: not formatted:" >&2
    sed "s|^$quelle/|  |" <<<"$ungeformt" >&2
fi
exit 1
