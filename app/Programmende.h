// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class Spielmodell;

// Every way the program ends saves the games it can, or says on standard error which it could
// not: the close box, SIGTERM, SIGHUP and SIGINT (a logout, a closed terminal, Ctrl+C), a display
// connection that breaks, and the session manager asking the program to save before a logout.
namespace programmende {

// Called once the model exists and before the event loop runs. The model outlives the loop and
// abschliessen.
void einrichten(Spielmodell& modell);

// Called when the event loop has returned and the windows are gone: the last try at saving.
// Returns the program's exit status.
int abschliessen(Spielmodell& modell, int status);

} // namespace programmende
