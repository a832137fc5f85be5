// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStringList>
#include <QWidget>

// Tells a screen reader what changed where the focus is not: the result of a game, a refused
// entry, a cleared count, a change in saving. Qt has no announcement of its own; screen readers
// speak an object of the notification role when it appears. So each announcement shows this
// object anew with the text as its name. It has no size, draws nothing and never takes the
// focus.
//
// What is announced in one moment (while the program handles one key or one event) is said as
// one announcement, once that moment is over: a second one at once would cut the first short in
// the screen reader, or be read under the first one's name.
class Ansage : public QWidget {
    Q_OBJECT

public:
    explicit Ansage(QWidget& fenster);

    void ansagen(const QString& text);
    // Said after everything else announced in the same moment, whenever in it it comes.
    void nachtragen(const QString& text);

protected:
    bool event(QEvent* ereignis) override;
    // A window hidden with an announcement still shown would show it, and have it read, again
    // when it is shown next: the announcement goes when its window hides.
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    void vormerken();
    void zeigen();

    QStringList m_texte;
    QStringList m_nachtraege;
    bool m_vorgemerkt = false;
};
