#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Morvantis developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Morvantis and starts it. The counters file is kept in the folder it is started from.
# The player's copy is built without the tests and with warnings left as warnings (preset
# `spielen`): only ./test.sh treats them as errors.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$here/install-deps.sh" run
(cd "$here" && cmake --preset spielen >/dev/null && cmake --build --preset spielen)
exec "$here/build/spielen/app/morvantis"
