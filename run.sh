#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Morvantis developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Morvantis and starts it. The counters file is kept in the folder it is started from.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$here/install-deps.sh" run
cmake --preset default -S "$here" >/dev/null
cmake --build "$here/build/default" --target morvantis
exec "$here/build/default/app/morvantis"
