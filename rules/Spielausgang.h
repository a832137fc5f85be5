#pragma once

enum class Spielausgang {
    gewonnen,     // the player has more points
    verloren,     // the computer has more points
    unentschieden // equal points
};
