#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Morvantis developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Watches the endless game (dauerspiel) write its counters file under strace and checks the order
# of the calls for every game it saves: the counts are written to a file descriptor, that
# descriptor is synced to the disk (fsync or fdatasync), only then is a file renamed to
# Morvantis_.dat, and after the rename the folder it lies in is synced through its descriptor.
#
# usage: schreibreihenfolge.sh DAUERSPIEL
set -euo pipefail

treiber=$1
ordner=$(mktemp -d)
trap 'rm -rf "$ordner"' EXIT
protokoll=$ordner/strace.log
mkdir "$ordner/spiel"

timeout -s TERM 1 strace -o "$protokoll" -e trace=openat,write,fsync,fdatasync,rename,renameat,renameat2,close \
    "$treiber" "$ordner/spiel" >/dev/null 2>&1 || true

awk '
    # write(4, "12\r\n0\r\n0\r\n", 11) = 11: the counts go to descriptor 4
    /^write\(/ && /\\r\\n0\\r\\n0\\r\\n"/ {
        split($0, teile, /[(,]/); fd_daten = teile[2]; gesynct = 0; next
    }
    /^f(data)?sync\(/ {
        split($0, teile, /[()]/)
        if (teile[2] == fd_daten) gesynct = 1
        if (teile[2] == fd_ordner && umbenannt) { ordner_gesynct++; umbenannt = 0 }
        next
    }
    /^rename(at2?)?\(.*"Morvantis_.dat"/ && / = 0/ {
        if (fd_daten == "" || !gesynct) { print "rename before the data was synced: " $0; fehler = 1 }
        umbenannte++; umbenannt = 1; fd_daten = ""; gesynct = 0; next
    }
    # The folder is opened once for all the calls of a save and renamed in through its descriptor.
    /^openat\(.*O_DIRECTORY/ && !/O_TMPFILE/ { split($0, teile, "= "); fd_ordner = teile[2] + 0; next }
    END {
        printf "%d renames, each after the sync of its data; %d followed by a sync of the folder\n",
               umbenannte, ordner_gesynct
        # The last game may be cut off by the kill between its rename and the folder sync.
        if (fehler || umbenannte < 3 || ordner_gesynct < umbenannte - 1) exit 1
    }
' "$protokoll" || {
    echo "FAIL: wrong order of calls; the strace log:" >&2
    grep -v ENOENT "$protokoll" | tail -40 >&2
    exit 1
}
