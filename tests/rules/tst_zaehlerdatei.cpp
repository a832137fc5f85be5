// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "../Testhilfen.h"
#include "Ablagewahl.h"

#include "Zaehlerdatei.h"

#include <QTest>

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string_view>

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace testhilfen;

using Zaehler = Zaehlerdatei::Zaehler;
Q_DECLARE_METATYPE(Zaehler)

namespace {

const QString dateiname = QStringLiteral("Morvantis_.dat");
constexpr uid_t niemand = 65534;
// A user without an account, as another stranger beside "nobody".
constexpr uid_t wegwerfnutzer = 54321;
// A group without an entry, for a folder that a group shares.
constexpr gid_t wegwerfgruppe = 54322;

using Hindernis = Zaehlerdatei::Hindernis;
using Schritt = Zaehlerdatei::Schritt;

#define NUR_POSIX(grund)                                                                           \
    do {                                                                                           \
        if (portabel) {                                                                            \
            QSKIP("the portable store does not promise this: " grund);                             \
        }                                                                                          \
    } while (false)

// A child process that is killed and reaped on every way out of a test, stopped or not.
class Kind {
public:
    explicit Kind(pid_t pid) : m_pid(pid) {}
    Kind(const Kind&) = delete;
    Kind& operator=(const Kind&) = delete;
    ~Kind() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    pid_t pid() const { return m_pid; }
    // Lets a stopped child go on and waits for its end; its exit status, or -1.
    int fortsetzen_und_abwarten() {
        ::kill(m_pid, SIGCONT);
        int status = 0;
        const bool beendet = ::waitpid(m_pid, &status, 0) == m_pid;
        m_pid = -1;
        return beendet && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t m_pid;
};

// Forks a copy that saves one game and stops itself (SIGSTOP) or is killed (SIGKILL) at the
// given step of its write; returns once it stopped or ended.
pid_t kopie_bei_schritt_anhalten(Schritt halt, int signal) {
    const pid_t kind = ::fork();
    if (kind == 0) {
        ::alarm(60);
        Zaehlerdatei datei(Zaehlerdatei::standard_name, [halt, signal](Schritt schritt) {
            if (schritt == halt) {
                ::raise(signal);
            }
        });
        ::_exit(datei.partien_hinzufuegen({1, 0, 0}) ? 0 : 1);
    }
    int status = 0;
    ::waitpid(kind, &status, WUNTRACED);
    return WIFSTOPPED(status) ? kind : -1;
}

// Sets an environment variable for as long as the object lives.
class Umgebung {
public:
    Umgebung(const char* name, const QByteArray& wert)
        : m_name(name), m_vorher(qgetenv(name)), m_war_gesetzt(qEnvironmentVariableIsSet(name)) {
        qputenv(name, wert);
    }
    Umgebung(const Umgebung&) = delete;
    Umgebung& operator=(const Umgebung&) = delete;
    ~Umgebung() {
        if (m_war_gesetzt) {
            qputenv(m_name, m_vorher);
        } else {
            qunsetenv(m_name);
        }
    }

private:
    const char* m_name;
    QByteArray m_vorher;
    bool m_war_gesetzt;
};

// A runtime folder of the player's, as the session's login makes one: mode 0700.
class Laufzeitordner {
public:
    Laufzeitordner() : m_umgebung("XDG_RUNTIME_DIR", QFile::encodeName(m_ordner.path())) {
        ::chmod(QFile::encodeName(m_ordner.path()).constData(), 0700);
    }
    QString pfad() const { return m_ordner.path(); }
    QStringList sperren() const {
        return QDir(m_ordner.path()).entryList({QStringLiteral("morvantis-*.lock")}, QDir::Files);
    }

private:
    QTemporaryDir m_ordner;
    Umgebung m_umgebung;
};

// Runs the helper program (zaehlerdatei_kind.cpp) in the working folder with the faults of the
// preloaded library that `stoerung` (NAME=VALUE) switches on, and returns what it printed.
QByteArray kind_ausfuehren(const QStringList& speichern, const QByteArray& stoerung) {
    QProcess kind;
    auto umgebung = QProcessEnvironment::systemEnvironment();
    umgebung.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(ZAEHLERDATEI_STOERUNG));
    umgebung.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("verify_asan_link_order=0"));
    const auto teile = stoerung.split('=');
    umgebung.insert(QString::fromLatin1(teile.value(0)), QString::fromLatin1(teile.value(1)));
    kind.setProcessEnvironment(umgebung);
    kind.start(QString::fromLocal8Bit(kind_programm), speichern);
    if (!kind.waitForFinished(60000)) {
        kind.kill();
        kind.waitForFinished();
        return "did not end";
    }
    return kind.readAllStandardOutput() + kind.readAllStandardError();
}

// The entries of the working folder that look like the new files a save makes.
QStringList neue_dateien() {
    return QDir().entryList({dateiname + QStringLiteral(".??????????")},
                            QDir::AllEntries | QDir::System | QDir::Hidden);
}

// Runs `spielen` as an ordinary user, for whom access rights hold: root reads and writes any
// file regardless of them. Run as root, `spielen` runs in a child process under the user
// "nobody"; what it returns comes back as the child's exit status (0 to 125). `zwischenhalt`,
// if given, runs in this process while the child waits in halt(), the argument `spielen` gets.
// Returns -1 if the child did not end normally.
int als_niemand(const std::function<int(const std::function<void()>& halt)>& spielen,
                const std::function<void()>& zwischenhalt = {}) {
    int hin[2];
    int zurueck[2];
    if (::pipe(hin) != 0 || ::pipe(zurueck) != 0) {
        return -1;
    }
    const pid_t kind = ::fork();
    if (kind == 0) {
        ::close(hin[0]);
        ::close(zurueck[1]);
        const auto halt = [&] {
            char zeichen = 'h';
            if (::write(hin[1], &zeichen, 1) != 1 || ::read(zurueck[0], &zeichen, 1) != 1) {
                ::_exit(126);
            }
        };
        if (::geteuid() == 0 && (::setgid(niemand) != 0 || ::setuid(niemand) != 0)) {
            ::_exit(126);
        }
        ::alarm(60); // a child that hangs fails the test rather than blocking it
        ::_exit(spielen(halt));
    }
    ::close(hin[1]);
    ::close(zurueck[0]);
    char zeichen = 0;
    if (kind > 0 && ::read(hin[0], &zeichen, 1) == 1) {
        if (zwischenhalt) {
            zwischenhalt();
        }
        [[maybe_unused]] const auto geschrieben = ::write(zurueck[1], &zeichen, 1);
    }
    ::close(hin[0]);
    ::close(zurueck[1]);
    int status = 0;
    const bool beendet = kind > 0 && ::waitpid(kind, &status, 0) == kind;
    return beendet && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool besitzer_setzen(const QString& name, uid_t besitzer) {
    return ::lchown(QFile::encodeName(name).constData(), besitzer, besitzer) == 0;
}

QString modus(const QString& name) {
    struct stat st {};
    if (::lstat(QFile::encodeName(name).constData(), &st) != 0) {
        return QStringLiteral("fehlt");
    }
    return QString::number(st.st_mode & 07777, 8) + QLatin1Char('/') + QString::number(st.st_uid);
}

// The entries of the working folder, but the lock file: it is never removed (a removal would
// race with another copy taking the lock), so it stays beside the counters file once made. It
// must be the player's own empty regular file.
QStringList dateien() {
    QStringList eintraege = QDir().entryList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    const QString sperrname = dateiname + QStringLiteral(".lock");
    if (eintraege.removeAll(sperrname) > 0) {
        struct stat st {};
        if (::lstat(qPrintable(sperrname), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size != 0) {
            eintraege.append(QStringLiteral("<Sperrdatei ungewöhnlich>"));
        }
    }
    return eintraege;
}

// Runs `tun` in a child process as the given user (its group the same number, and member of
// `gruppe` too if given); what it returns is the child's exit status. The child ends by itself
// after a minute at the latest.
pid_t als_nutzer_starten(uid_t nutzer, const std::function<int()>& tun, gid_t gruppe = 0) {
    const pid_t kind = ::fork();
    if (kind == 0) {
        if (nutzer != ::geteuid() && (::setgroups(gruppe != 0 ? 1 : 0, &gruppe) != 0 ||
                                      ::setgid(nutzer) != 0 || ::setuid(nutzer) != 0)) {
            ::_exit(126);
        }
        ::alarm(60);
        ::_exit(tun());
    }
    return kind;
}

int beenden_abwarten(pid_t kind) {
    int status = 0;
    const bool beendet = kind > 0 && ::waitpid(kind, &status, 0) == kind;
    return beendet && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// What the attacker of the name race did: names exchanged, and how often the game put its file
// under the name while the attacker's link was there.
struct Angriff {
    int tausche = 0;
    int treffer = 0;
};

// Watches the folder with inotify and, each time Morvantis_.dat is opened, exchanges it with a
// link to `ziel` for a moment, as another user who may write the folder can. Ends when
// `stopp` is closed, or after ten seconds without an event.
Angriff namen_tauschen(const QByteArray& ordner, const QByteArray& ziel, int stopp) {
    Angriff angriff;
    const int ordner_fd = ::open(ordner.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int beobachter = ::inotify_init1(IN_CLOEXEC);
    if (ordner_fd < 0 || beobachter < 0 ||
        ::inotify_add_watch(beobachter, ordner.constData(), IN_OPEN) < 0 ||
        ::symlinkat(ziel.constData(), ordner_fd, "koeder") != 0) {
        angriff.tausche = -1;
        return angriff;
    }
    pollfd warten[2] = {{beobachter, POLLIN, 0}, {stopp, POLLIN, 0}};
    alignas(inotify_event) char puffer[8192];
    while (::poll(warten, 2, 10000) > 0 && warten[1].revents == 0) {
        const auto gelesen = ::read(beobachter, puffer, sizeof puffer);
        for (ssize_t pos = 0; pos < gelesen;) {
            const auto* ereignis = reinterpret_cast<const inotify_event*>(puffer + pos);
            pos += ssize_t(sizeof(inotify_event) + ereignis->len);
            if (ereignis->len == 0 || std::strcmp(ereignis->name, "Morvantis_.dat") != 0 ||
                ::renameat2(ordner_fd, "koeder", ordner_fd, "Morvantis_.dat", RENAME_EXCHANGE) !=
                    0) {
                continue;
            }
            ++angriff.tausche;
            // Mostly the 30 µs that sufficed against a save that resolved the name twice; every
            // fourth time long enough for the game's whole write to fall into it.
            const auto bis = std::chrono::steady_clock::now() +
                             std::chrono::microseconds(angriff.tausche % 4 == 0 ? 3000 : 30);
            while (std::chrono::steady_clock::now() < bis) {
            }
            ::renameat2(ordner_fd, "koeder", ordner_fd, "Morvantis_.dat", RENAME_EXCHANGE);
            // The game renamed its file over the link meanwhile: the link is gone and its file
            // came back as the bait. A new link takes its place.
            struct stat st {};
            if (::fstatat(ordner_fd, "koeder", &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                !S_ISLNK(st.st_mode)) {
                ++angriff.treffer;
                ::unlinkat(ordner_fd, "koeder", 0);
                if (::symlinkat(ziel.constData(), ordner_fd, "koeder") != 0) {
                    return angriff;
                }
            }
        }
    }
    return angriff;
}

// The access ACL of a file as getfacl shows it, without the header.
QByteArray acl_von(const QString& name) {
    QProcess getfacl;
    getfacl.start(QStringLiteral("getfacl"), {QStringLiteral("-cpn"), name});
    getfacl.waitForFinished(30000);
    return getfacl.readAllStandardOutput() + getfacl.readAllStandardError();
}

// Sets an ACL with setfacl; returns its error text, empty when it worked.
QString acl_setzen(const QStringList& argumente) {
    QProcess setfacl;
    setfacl.start(QStringLiteral("setfacl"), argumente);
    if (!setfacl.waitForFinished(30000)) {
        return QStringLiteral("setfacl did not run");
    }
    return setfacl.exitCode() == 0 ? QString()
                                   : QString::fromLocal8Bit(setfacl.readAllStandardError());
}

// One running copy of the game as far as its counters file goes: the counts it shows, the games
// it has not saved yet (kept and passed again with the next save), and a clearing not saved yet.
// Each game here is a won one.
class Kopie {
public:
    explicit Kopie(Zaehlerdatei datei = Zaehlerdatei()) : m_datei(std::move(datei)) {}

    void spiel_starten() { m_stand = m_datei.zaehler_laden_oder_anlegen(); }
    void partie_werten() {
        ++m_stand[0];
        ++m_ungespeichert[0];
        sichern();
    }
    void partien_loeschen() {
        m_stand = {};
        m_ungespeichert = {};
        m_loeschen = true;
        sichern();
    }
    bool zaehler_nachlesen() {
        const auto gelesen = m_datei.zaehler_nachlesen();
        if (!gelesen) {
            return false;
        }
        m_stand = Zaehlertext::summe(*gelesen, m_ungespeichert);
        return true;
    }
    const Zaehler& zaehler() const { return m_stand; }
    std::int64_t gewonnen() const { return m_stand[0]; }
    Hindernis speicherhindernis() const { return m_hindernis; }

private:
    void sichern() {
        std::optional<Zaehler> gespeichert;
        if (m_loeschen) {
            if (m_datei.zaehler_schreiben(m_ungespeichert)) {
                gespeichert = m_ungespeichert;
            }
        } else {
            gespeichert = m_datei.partien_hinzufuegen(m_ungespeichert);
        }
        if (gespeichert) {
            m_stand = *gespeichert;
            m_ungespeichert = {};
            m_loeschen = false;
        }
        m_hindernis = m_datei.hindernis();
    }

    Zaehlerdatei m_datei;
    Zaehler m_stand{};
    Zaehler m_ungespeichert{};
    bool m_loeschen = false;
    Hindernis m_hindernis = Hindernis::keins;
};

Zaehler zaehler_von(const Kopie& kopie) {
    return kopie.zaehler();
}

} // namespace

class tst_Zaehlerdatei : public QObject {
    Q_OBJECT

private slots:
    // The lock lies beside the file unless a test gives a runtime folder, whatever session the
    // tests run in.
    void initTestCase() { qunsetenv("XDG_RUNTIME_DIR"); }

    void init() {
        m_ordner = Arbeitsverzeichnis::anlegen();
        QVERIFY(m_ordner);
    }
    void cleanup() { m_ordner.reset(); }

    void fehlende_datei_wird_mit_nullen_angelegt() {
        Zaehlerdatei datei;
        QCOMPARE(datei.zaehler_laden_oder_anlegen(), (Zaehler{0, 0, 0}));
        QCOMPARE(dateiinhalt(dateiname), drei_nullen);
        QCOMPARE(dateien(), QStringList{dateiname});
    }

    void lesen_data() {
        QTest::addColumn<QByteArray>("inhalt");
        QTest::addColumn<Zaehler>("zaehler");
        QTest::addColumn<bool>("alles_lesbar");
        QTest::newRow("drei Zeilen") << QByteArray("5\r\n2\r\n1\r\n") << Zaehler{5, 2, 1} << true;
        QTest::newRow("Kommas") << QByteArray("5,2,1\r\n") << Zaehler{5, 2, 1} << true;
        QTest::newRow("Leerzeichen davor")
            << QByteArray(" 5\r\n 2\r\n 1\r\n") << Zaehler{5, 2, 1} << true;
        QTest::newRow("Kommas und Leerzeichen")
            << QByteArray("5, 2,\t1") << Zaehler{5, 2, 1} << true;
        QTest::newRow("nur LF, ohne letztes Ende")
            << QByteArray("5\n2\n1") << Zaehler{5, 2, 1} << true;
        QTest::newRow("Leerzeilen")
            << QByteArray("\r\n5\r\n\r\n2\r\n1\r\n") << Zaehler{5, 2, 1} << true;
        QTest::newRow("mehr als drei Werte")
            << QByteArray("5\r\n2\r\n1\r\n7\r\nx\r\n") << Zaehler{5, 2, 1} << true;
        QTest::newRow("Byte-Order-Mark") << QByteArray("\xEF\xBB\xBF"
                                                       "5\r\n2\r\n1\r\n")
                                         << Zaehler{5, 2, 1} << true;
        QTest::newRow("groesster Zaehler")
            << QByteArray("9223372036854775807\r\n0\r\n0\r\n") << Zaehler{INT64_MAX, 0, 0} << true;
        QTest::newRow("leere Datei") << QByteArray() << Zaehler{0, 0, 0} << true;
        QTest::newRow("nur zwei Werte") << QByteArray("5\r\n2\r\n") << Zaehler{5, 2, 0} << true;
        QTest::newRow("Text") << QByteArray("fuenf\r\n2\r\n1\r\n") << Zaehler{0, 2, 1} << false;
        QTest::newRow("Bruch") << QByteArray("5\r\n2.5\r\n1\r\n") << Zaehler{5, 0, 1} << false;
        QTest::newRow("negativ") << QByteArray("5\r\n-2\r\n1\r\n") << Zaehler{5, 0, 1} << false;
        QTest::newRow("zu gross") << QByteArray("5\r\n9223372036854775808\r\n1\r\n")
                                  << Zaehler{5, 0, 1} << false;
        QTest::newRow("zwei Zahlen in einem Wert")
            << QByteArray("5 6\r\n2\r\n1\r\n") << Zaehler{0, 2, 1} << false;
        QTest::newRow("leerer Wert zwischen Kommas")
            << QByteArray("5,,1") << Zaehler{5, 0, 1} << false;
        QTest::newRow("Nullbytes") << QByteArray("5\0\0\r\n2\r\n1", 9) << Zaehler{0, 2, 1} << false;
        QTest::newRow("halbe Byte-Order-Mark")
            << QByteArray("\xEF\xBB") << Zaehler{0, 0, 0} << false;
    }

    void lesen() {
        QFETCH(QByteArray, inhalt);
        QFETCH(Zaehler, zaehler);
        QFETCH(bool, alles_lesbar);

        const auto gelesen =
            Zaehlertext::lesen(std::string_view(inhalt.constData(), std::size_t(inhalt.size())));
        QCOMPARE(gelesen.zaehler, zaehler);
        QCOMPARE(gelesen.alles_lesbar, alles_lesbar);

        // The same through the file, which is left exactly as it was.
        QVERIFY(datei_schreiben(dateiname, inhalt));
        Zaehlerdatei datei;
        QCOMPARE(datei.zaehler_laden_oder_anlegen(), zaehler);
        QCOMPARE(dateiinhalt(dateiname), inhalt);
    }

    void schreiben_erzeugt_genau_drei_zeilen() {
        QVERIFY(datei_schreiben(dateiname, QByteArrayLiteral("5\r\n2\r\n1\r\nmehr\r\n")));
        Zaehlerdatei datei;
        QVERIFY(datei.zaehler_schreiben({0, 0, 0}));
        QCOMPARE(dateiinhalt(dateiname), drei_nullen);
        QVERIFY(datei.zaehler_schreiben({12, 0, 9223372036854775807}));
        QCOMPARE(dateiinhalt(dateiname), QByteArrayLiteral("12\r\n0\r\n9223372036854775807\r\n"));
        // No temporary file is left beside it.
        QCOMPARE(dateien(), QStringList{dateiname});
    }

    // Counts that could not be read are not overwritten by the games of this run; the user's
    // clearing still replaces them.
    void unlesbare_zaehler_werden_nicht_ueberschrieben() {
        const QByteArray unlesbar = QByteArrayLiteral("5\r\nzwei\r\n1\r\n");
        QVERIFY(datei_schreiben(dateiname, unlesbar));
        Kopie spiel;
        spiel.spiel_starten();
        QCOMPARE(spiel.gewonnen(), 5);
        spiel.partie_werten();
        QCOMPARE(spiel.gewonnen(), 6);
        QCOMPARE(dateiinhalt(dateiname), unlesbar);

        spiel.partien_loeschen();
        QCOMPARE(dateiinhalt(dateiname), drei_nullen);
        spiel.partie_werten();
        QCOMPARE(dateiinhalt(dateiname), QByteArrayLiteral("1\r\n0\r\n0\r\n"));
    }

    void anderes_im_weg_data() {
        QTest::addColumn<QString>("art");
        QTest::newRow("Ordner") << QStringLiteral("Ordner");
        QTest::newRow("Verweis ins Leere") << QStringLiteral("Verweis ins Leere");
        QTest::newRow("Verweis auf Ordner") << QStringLiteral("Verweis auf Ordner");
        QTest::newRow("Pipe") << QStringLiteral("Pipe");
    }

    // Nothing but a regular file is read or replaced: the game plays on in memory.
    void anderes_im_weg() {
        QFETCH(QString, art);
        if (art == QLatin1String("Ordner")) {
            QVERIFY(QDir().mkdir(dateiname));
        } else if (art == QLatin1String("Verweis ins Leere")) {
            QVERIFY(QFile::link(QStringLiteral("gibt_es_nicht"), dateiname));
        } else if (art == QLatin1String("Verweis auf Ordner")) {
            QVERIFY(QDir().mkdir(QStringLiteral("ordner")));
            QVERIFY(QFile::link(QStringLiteral("ordner"), dateiname));
        } else {
            QCOMPARE(::mkfifo(qPrintable(dateiname), 0600), 0);
        }
        const auto vorher = QFileInfo(dateiname);

        Kopie spiel;
        spiel.spiel_starten();
        spiel.partie_werten();
        spiel.partien_loeschen();
        spiel.partie_werten();
        QCOMPARE(spiel.gewonnen(), 1);

        const QFileInfo nachher(dateiname);
        QCOMPARE(nachher.isSymLink(), vorher.isSymLink());
        QCOMPARE(nachher.isDir(), vorher.isDir());
        QCOMPARE(nachher.isFile(), false);
        QVERIFY(!QFile::exists(QStringLiteral("gibt_es_nicht")));
    }

    // A link to a regular file is read and written through; the link itself stays.
    void verweis_auf_datei() {
        NUR_POSIX("a link at the file's name is refused");
        QVERIFY(datei_schreiben(QStringLiteral("echt.dat"), QByteArrayLiteral("4\r\n0\r\n0\r\n")));
        QVERIFY(QFile::link(QStringLiteral("echt.dat"), dateiname));
        Kopie spiel;
        spiel.spiel_starten();
        QCOMPARE(spiel.gewonnen(), 4);
        spiel.partie_werten();
        QVERIFY(QFileInfo(dateiname).isSymLink());
        QCOMPARE(dateiinhalt(QStringLiteral("echt.dat")), QByteArrayLiteral("5\r\n0\r\n0\r\n"));
    }

    // Several copies of the game share one file: each game is added to what the file holds, so
    // none is lost, whatever order the copies play in.
    void mehrere_kopien_verzahnt() {
        std::vector<std::unique_ptr<Kopie>> kopien;
        for (int i = 0; i < 3; ++i) {
            kopien.push_back(std::make_unique<Kopie>());
            kopien.back()->spiel_starten();
        }
        for (int runde = 1; runde <= 20; ++runde) {
            for (std::size_t i = 0; i < kopien.size(); ++i) {
                kopien[i]->partie_werten();
                // Each copy shows the file's totals after its game.
                QCOMPARE(kopien[i]->gewonnen(), std::int64_t((runde - 1) * 3 + int(i) + 1));
            }
        }
        QCOMPARE(dateiinhalt(dateiname), QByteArrayLiteral("60\r\n0\r\n0\r\n"));
    }

    // A clearing in one copy clears for all: the next game of another starts from zero. An edit
    // by hand while a copy runs is kept: the next game adds to it.
    void loeschen_und_aenderung_von_hand_gelten_fuer_alle() {
        Kopie a;
        Kopie b;
        a.spiel_starten();
        b.spiel_starten();
        for (int i = 0; i < 3; ++i) {
            a.partie_werten();
            b.partie_werten();
        }
        a.partien_loeschen();
        QCOMPARE(dateiinhalt(dateiname), drei_nullen);
        QVERIFY(b.zaehler_nachlesen());
        QCOMPARE(zaehler_von(b), (Zaehler{0, 0, 0}));
        b.partie_werten();
        QCOMPARE(dateiinhalt(dateiname), QByteArrayLiteral("1\r\n0\r\n0\r\n"));

        QVERIFY(datei_schreiben(dateiname, QByteArrayLiteral("10\r\n4\r\n2\r\n")));
        a.partie_werten();
        QCOMPARE(dateiinhalt(dateiname), QByteArrayLiteral("11\r\n4\r\n2\r\n"));
        QCOMPARE(zaehler_von(a), (Zaehler{11, 4, 2}));
    }

    // A copy killed while it holds the lock blocks no other: the kernel drops its lock. A copy
    // that holds it for longer than a moment (here: stopped) costs the game's save, not the
    // player's time; once it goes on and ends, the next save takes everything.
    void sperre_einer_anderen_kopie() {
        Kopie spiel;
        spiel.spiel_starten();

        auto kopie_im_schreiben_anhalten = [](int signal) {
            const pid_t kind = ::fork();
            if (kind == 0) {
                ::alarm(60);
                Kopie kopie(Zaehlerdatei(Zaehlerdatei::standard_name,
                                         [signal](Zaehlerdatei::Schritt schritt) {
                                             if (schritt == Zaehlerdatei::Schritt::gesperrt) {
                                                 ::raise(signal);
                                             }
                                         }));
                kopie.spiel_starten();
                kopie.partie_werten();
                ::_exit(kopie.speicherhindernis() == Hindernis::keins ? 0 : 1);
            }
            int status = 0;
            ::waitpid(kind, &status, WUNTRACED);
            return std::pair{kind, status};
        };

        // Killed in the middle of its save, holding the lock.
        const auto [tot, status] = kopie_im_schreiben_anhalten(SIGKILL);
        QVERIFY(WIFSIGNALED(status));
        QVERIFY(QFile::exists(dateiname + QStringLiteral(".lock")));
        QElapsedTimer uhr;
        uhr.start();
        spiel.partie_werten();
        // It ends; how long it takes is measured in bench_zaehlerdatei.
        QVERIFY2(uhr.elapsed() < 10000,
                 qPrintable(QStringLiteral("took %1 ms").arg(uhr.elapsed())));
        QCOMPARE(spiel.speicherhindernis(), Hindernis::keins);
        QCOMPARE(dateiinhalt(dateiname), QByteArrayLiteral("1\r\n0\r\n0\r\n"));

        // Stopped in the middle of its save: the lock is held.
        const auto [angehalten, halt_status] = kopie_im_schreiben_anhalten(SIGSTOP);
        QVERIFY(WIFSTOPPED(halt_status));
        uhr.restart();
        spiel.partie_werten();
        const qint64 gewartet = uhr.elapsed();
        QVERIFY2(gewartet < 10000, qPrintable(QStringLiteral("waited %1 ms").arg(gewartet)));
        QCOMPARE(spiel.speicherhindernis(), Hindernis::belegt);
        QCOMPARE(spiel.gewonnen(), 2);
        QCOMPARE(dateiinhalt(dateiname), QByteArrayLiteral("1\r\n0\r\n0\r\n"));

        // It goes on, saves its game and ends; the next game saves this copy's unsaved game
        // with itself: three games of this copy and one of the other.
        ::kill(angehalten, SIGCONT);
        int ende_status = 0;
        QCOMPARE(::waitpid(angehalten, &ende_status, 0), angehalten);
        QVERIFY(WIFEXITED(ende_status) && WEXITSTATUS(ende_status) == 0);
        QCOMPARE(dateiinhalt(dateiname), QByteArrayLiteral("2\r\n0\r\n0\r\n"));
        spiel.partie_werten();
        QCOMPARE(spiel.speicherhindernis(), Hindernis::keins);
        QCOMPARE(dateiinhalt(dateiname), QByteArrayLiteral("4\r\n0\r\n0\r\n"));
        QCOMPARE(spiel.gewonnen(), 4);
    }

    void als_gewoehnlicher_nutzer_data() {
        QTest::addColumn<QString>("aufbau");
        QTest::addColumn<Zaehler>("beim_start");
        QTest::addColumn<int>("hindernis");
        QTest::addColumn<QString>("beobachtet");       // a file that must keep content and mode
        QTest::addColumn<QByteArray>("nach_loeschen"); // its content after a clearing; empty: kept
        auto zeile = [](const char* name, const char* aufbau, Zaehler start, Hindernis hindernis,
                        const char* beobachtet, QByteArray nach_loeschen = {}) {
            QTest::newRow(name) << QString::fromLatin1(aufbau) << start << int(hindernis)
                                << QString::fromLatin1(beobachtet) << nach_loeschen;
        };
        zeile("schreibgeschützte Datei", "schreibgeschuetzt", {5, 2, 1},
              Hindernis::schreibgeschuetzt, "Morvantis_.dat");
        // Löschen rewrites counts that could not be read, keeping the file's access rights.
        zeile("unlesbare Datei", "unlesbar", {0, 0, 0}, Hindernis::unlesbar, "Morvantis_.dat",
              drei_nullen);
        zeile("Datei eines anderen Nutzers", "fremde_datei", {5, 2, 1}, Hindernis::fremd,
              "Morvantis_.dat");
        zeile("Ordner ohne Schreibrecht", "ordner_gesperrt", {5, 2, 1}, Hindernis::ordner_gesperrt,
              "Morvantis_.dat");
        zeile("fremder Verweis, Ordner für alle", "fremder_verweis", {0, 0, 0}, Hindernis::fremd,
              "opfer/privat.dat");
        zeile("fremder Verweis, Ordner mit Sticky-Bit", "fremder_verweis_sticky", {0, 0, 0},
              Hindernis::fremd, "opfer/privat.dat");
    }

    // What the player may not write, or what another user put in the file's place, is never
    // replaced nor written through; the game plays on in memory and says why.
    void als_gewoehnlicher_nutzer() {
        QFETCH(QString, aufbau);
        QFETCH(Zaehler, beim_start);
        QFETCH(int, hindernis);
        QFETCH(QString, beobachtet);
        QFETCH(QByteArray, nach_loeschen);
        NUR_POSIX("file ownership is not looked at");
        if (::geteuid() != 0) {
            QSKIP("needs root to set up files of another user");
        }

        const QByteArray zaehler = QByteArrayLiteral("5\r\n2\r\n1\r\n");
        auto privat = [] {
            QVERIFY(QDir().mkdir(QStringLiteral("opfer")));
            QVERIFY(datei_schreiben(QStringLiteral("opfer/privat.dat"), "geheim\n"));
            QVERIFY(QFile::setPermissions(QStringLiteral("opfer/privat.dat"),
                                          QFileDevice::ReadOwner | QFileDevice::WriteOwner));
            QVERIFY(besitzer_setzen(QStringLiteral("opfer"), niemand));
            QVERIFY(besitzer_setzen(QStringLiteral("opfer/privat.dat"), niemand));
        };
        const QString hier = QStringLiteral(".");
        if (aufbau.startsWith(QLatin1String("fremder_verweis"))) {
            privat();
            QVERIFY(QFile::link(QStringLiteral("opfer/privat.dat"), dateiname));
            QVERIFY(besitzer_setzen(dateiname, 0));
            const mode_t rechte = aufbau.endsWith(QLatin1String("sticky")) ? 01777 : 0777;
            QCOMPARE(::chmod(".", rechte), 0);
        } else {
            QVERIFY(datei_schreiben(dateiname, zaehler));
            QVERIFY(besitzer_setzen(hier, niemand));
            QVERIFY(
                besitzer_setzen(dateiname, aufbau == QLatin1String("fremde_datei") ? 0 : niemand));
            const QHash<QString, mode_t> rechte{{QStringLiteral("schreibgeschuetzt"), 0444},
                                                {QStringLiteral("unlesbar"), 0200},
                                                {QStringLiteral("fremde_datei"), 0666},
                                                {QStringLiteral("ordner_gesperrt"), 0644}};
            QCOMPARE(::chmod(qPrintable(dateiname), rechte.value(aufbau)), 0);
            if (aufbau == QLatin1String("ordner_gesperrt")) {
                QCOMPARE(::chmod(".", 0500), 0);
            }
        }
        const QByteArray inhalt_vorher = dateiinhalt(beobachtet);
        const QString modus_vorher = modus(beobachtet);
        const QString verweis_vorher = modus(dateiname);

        const int nach_partie = als_niemand([&](const auto&) {
            Kopie spiel;
            spiel.spiel_starten();
            if (zaehler_von(spiel) != beim_start) {
                return 100;
            }
            spiel.partie_werten();
            if (spiel.gewonnen() != beim_start[0] + 1) {
                return 101;
            }
            return int(spiel.speicherhindernis());
        });
        QCOMPARE(nach_partie, hindernis);
        QCOMPARE(dateiinhalt(beobachtet), inhalt_vorher);
        QCOMPARE(modus(beobachtet), modus_vorher);

        const int nach_clear = als_niemand([&](const auto&) {
            Kopie spiel;
            spiel.spiel_starten();
            spiel.partien_loeschen();
            return int(spiel.speicherhindernis());
        });
        QCOMPARE(nach_clear, nach_loeschen.isEmpty() ? hindernis : int(Hindernis::keins));
        QCOMPARE(dateiinhalt(beobachtet), nach_loeschen.isEmpty() ? inhalt_vorher : nach_loeschen);
        QCOMPARE(modus(beobachtet), modus_vorher);
        QCOMPARE(modus(dateiname), verweis_vorher);
        // Nothing is left beside the file: no temporary file.
        QStringList erwartet{dateiname};
        if (aufbau.startsWith(QLatin1String("fremder_verweis"))) {
            erwartet.append(QStringLiteral("opfer"));
        }
        QCOMPARE(dateien(), erwartet);
        QCOMPARE(::chmod(".", 0700), 0);
    }

    void verweis_auf_dem_weg_data() {
        QTest::addColumn<int>("besitzer"); // of the link "weg" on the way; -1: no such link
        QTest::addColumn<int>("hindernis");
        QTest::addColumn<QByteArray>("danach"); // what the player's file holds after a game
        const QByteArray vorher = QByteArrayLiteral("4\r\n0\r\n0\r\n");
        const QByteArray gespeichert = QByteArrayLiteral("5\r\n0\r\n0\r\n");
        QTest::newRow("eigener") << int(niemand) << int(Hindernis::keins) << gespeichert;
        QTest::newRow("von root") << 0 << int(Hindernis::keins) << gespeichert;
        QTest::newRow("eines anderen") << int(wegwerfnutzer) << int(Hindernis::fremd) << vorher;
        QTest::newRow("fehlt") << -1 << int(Hindernis::keine_datei) << vorher;
    }

    // The player's own link leads through a folder link ("weg" -> "daten"): followed where it
    // is the player's or root's, never where another user put it.
    void verweis_auf_dem_weg() {
        QFETCH(int, besitzer);
        QFETCH(int, hindernis);
        QFETCH(QByteArray, danach);
        NUR_POSIX("a link at the file's name is refused");
        if (::geteuid() != 0) {
            QSKIP("needs root to act as other users");
        }
        QCOMPARE(::chmod(".", 0711), 0);
        QVERIFY(QDir().mkdir(QStringLiteral("daten")));
        QVERIFY(datei_schreiben(QStringLiteral("daten/echt.dat"), "4\r\n0\r\n0\r\n"));
        QVERIFY(QFile::link(QStringLiteral("weg/echt.dat"), dateiname));
        for (const char* name : {"daten", "daten/echt.dat", "Morvantis_.dat"}) {
            QVERIFY(besitzer_setzen(QString::fromLatin1(name), niemand));
        }
        if (besitzer >= 0) {
            QVERIFY(QFile::link(QStringLiteral("daten"), QStringLiteral("weg")));
            QVERIFY(besitzer_setzen(QStringLiteral("weg"), uid_t(besitzer)));
        }
        const pid_t spieler = als_nutzer_starten(niemand, [] {
            Kopie spiel;
            spiel.spiel_starten();
            spiel.partie_werten();
            return int(spiel.speicherhindernis());
        });
        QCOMPARE(beenden_abwarten(spieler), hindernis);
        QCOMPARE(dateiinhalt(QStringLiteral("daten/echt.dat")), danach);
        QCOMPARE(::chmod(".", 0700), 0);
    }

    // A link that is the player's own at start and is then re-pointed by another user to the
    // player's private file: no later game or clearing writes through it.
    void verweis_nach_dem_start_umgebogen() {
        NUR_POSIX("a link at the file's name is refused");
        if (::geteuid() != 0) {
            QSKIP("needs root to act as another user");
        }
        QVERIFY(QDir().mkdir(QStringLiteral("opfer")));
        QVERIFY(datei_schreiben(QStringLiteral("opfer/privat.dat"), "geheim\n"));
        QVERIFY(datei_schreiben(QStringLiteral("eigen.dat"), "4\r\n0\r\n0\r\n"));
        QVERIFY(QFile::link(QStringLiteral("eigen.dat"), dateiname));
        for (const char* name : {"opfer", "opfer/privat.dat", "eigen.dat", "Morvantis_.dat"}) {
            QVERIFY(besitzer_setzen(QString::fromLatin1(name), niemand));
        }
        QCOMPARE(::chmod(".", 0777), 0);

        const int ergebnis = als_niemand(
            [](const auto& halt) {
                Kopie spiel;
                spiel.spiel_starten();
                if (spiel.gewonnen() != 4) {
                    return 100;
                }
                halt();
                spiel.partie_werten();
                const int nach_partie = int(spiel.speicherhindernis());
                spiel.partien_loeschen();
                return nach_partie * 10 + int(spiel.speicherhindernis());
            },
            [] {
                QFile::remove(dateiname);
                QFile::link(QStringLiteral("opfer/privat.dat"), dateiname);
            });
        QCOMPARE(ergebnis, int(Hindernis::fremd) * 11);
        QCOMPARE(dateiinhalt(QStringLiteral("opfer/privat.dat")), QByteArrayLiteral("geheim\n"));
        QCOMPARE(dateiinhalt(QStringLiteral("eigen.dat")), QByteArrayLiteral("4\r\n0\r\n0\r\n"));
        QCOMPARE(::chmod(".", 0700), 0);
    }

    // Another user swaps a pipe and a regular file in turn under the file's name while the
    // game starts again and again: no start waits for the pipe.
    void pipe_beim_start_eingetauscht() {
        NUR_POSIX("a pipe swapped in at the name blocks QFile");
        if (::geteuid() != 0) {
            QSKIP("needs root to act as another user");
        }
        QCOMPARE(::chmod(".", 0777), 0);
        const pid_t angreifer = ::fork();
        if (angreifer == 0) {
            ::alarm(60);
            for (;;) {
                ::mkfifo("pipe.tmp", 0666);
                ::rename("pipe.tmp", "Morvantis_.dat");
                const int fd = ::open("datei.tmp", O_WRONLY | O_CREAT | O_TRUNC, 0666);
                [[maybe_unused]] const auto n = ::write(fd, "5\r\n2\r\n1\r\n", 9);
                ::close(fd);
                ::rename("datei.tmp", "Morvantis_.dat");
            }
        }
        const int langsamste = als_niemand([](const auto&) {
            qint64 langsamste_ms = 0;
            for (int start = 0; start < 200; ++start) {
                QElapsedTimer uhr;
                uhr.start();
                Kopie spiel;
                spiel.spiel_starten();
                langsamste_ms = std::max(langsamste_ms, uhr.elapsed());
            }
            return int(std::min<qint64>(langsamste_ms / 100, 120)); // in 100 ms
        });
        ::kill(angreifer, SIGKILL);
        ::waitpid(angreifer, nullptr, 0);
        // A start that waited for the pipe would wait forever; the bound leaves room for a
        // loaded machine while the attacker spins a core.
        QVERIFY2(langsamste >= 0 && langsamste < 100,
                 qPrintable(QStringLiteral("slowest start: %1 ms").arg(langsamste * 100)));
        QCOMPARE(::chmod(".", 0700), 0);
    }

    // In a folder that others may write (not sticky), another user swaps every temporary file
    // of the game for a link to the player's private file while the player saves game after
    // game: the private file keeps its content and its access rights.
    void angreifer_tauscht_temporaere_datei() {
        if (::geteuid() != 0) {
            QSKIP("needs root to act as another user");
        }
        QVERIFY(QDir().mkdir(QStringLiteral("opfer")));
        QVERIFY(datei_schreiben(QStringLiteral("opfer/privat.dat"), "geheim\n"));
        QCOMPARE(::chmod("opfer/privat.dat", 0600), 0);
        QVERIFY(datei_schreiben(dateiname, drei_nullen));
        QCOMPARE(::chmod(qPrintable(dateiname), 0644), 0);
        for (const char* name : {"opfer", "opfer/privat.dat", "Morvantis_.dat"}) {
            QVERIFY(besitzer_setzen(QString::fromLatin1(name), niemand));
        }
        QCOMPARE(::chmod(".", 0777), 0);
        const QString ziel = QDir::current().absoluteFilePath(QStringLiteral("opfer/privat.dat"));

        const pid_t angreifer = ::fork();
        if (angreifer == 0) {
            ::alarm(60);
            const QByteArray verweisziel = QFile::encodeName(ziel);
            for (;;) {
                DIR* ordner = ::opendir(".");
                while (const dirent* eintrag = ordner ? ::readdir(ordner) : nullptr) {
                    const std::string name = eintrag->d_name;
                    if (name.rfind("Morvantis_.dat.", 0) == 0 && name != "Morvantis_.dat.lock") {
                        // Either step may lose a race with the game; the loop just tries again.
                        ::unlink("verweis.tmp");
                        if (::symlink(verweisziel.constData(), "verweis.tmp") == 0) {
                            ::rename("verweis.tmp", name.c_str());
                        }
                    }
                }
                if (ordner != nullptr) {
                    ::closedir(ordner);
                }
            }
        }
        const int gespielt = als_niemand([](const auto&) {
            Kopie spiel;
            spiel.spiel_starten();
            for (int i = 0; i < 300; ++i) {
                spiel.partie_werten();
            }
            return 0;
        });
        ::kill(angreifer, SIGKILL);
        ::waitpid(angreifer, nullptr, 0);
        QCOMPARE(gespielt, 0);
        QCOMPARE(modus(QStringLiteral("opfer/privat.dat")), QStringLiteral("600/65534"));
        QCOMPARE(dateiinhalt(QStringLiteral("opfer/privat.dat")), QByteArrayLiteral("geheim\n"));
        QCOMPARE(::chmod(".", 0700), 0);
    }

    // The new file keeps the old one's access rights, but never setuid, setgid or sticky bits.
    void zugriffsrechte_bleiben_erhalten_data() {
        QTest::addColumn<int>("vorher");
        QTest::addColumn<int>("nachher");
        QTest::newRow("0600") << 0600 << 0600;
        QTest::newRow("0640") << 0640 << 0640;
        QTest::newRow("setuid, setgid, sticky") << 07755 << 0755;
    }

    // The new file gets the old one's rights and its owning group (root may give any group).
    void zugriffsrechte_bleiben_erhalten() {
        QFETCH(int, vorher);
        QFETCH(int, nachher);
        QVERIFY(datei_schreiben(dateiname, QByteArrayLiteral("5\r\n2\r\n1\r\n")));
        const gid_t gruppe = ::geteuid() == 0 ? wegwerfgruppe : ::getegid();
        QCOMPARE(::chown(qPrintable(dateiname), uid_t(-1), gruppe), 0);
        QCOMPARE(::chmod(qPrintable(dateiname), mode_t(vorher)), 0);
        Zaehlerdatei datei;
        datei.zaehler_laden_oder_anlegen();
        QVERIFY(datei.partien_hinzufuegen({1, 0, 0}));
        QCOMPARE(dateiinhalt(dateiname), QByteArrayLiteral("6\r\n2\r\n1\r\n"));
        struct stat st {};
        QCOMPARE(::stat(qPrintable(dateiname), &st), 0);
        QCOMPARE(int(st.st_mode & 07777), nachher);
        if (!portabel) { // QSaveFile keeps the permission bits only
            QCOMPARE(st.st_gid, gruppe);
        }
    }

    void namenstausch_beim_lesen_data() {
        QTest::addColumn<uint>("spieler");
        QTest::addColumn<uint>("angreifer");
        QTest::addColumn<uint>("gruppe"); // a group folder of both; 0: a folder for all
        QTest::newRow("Spieler root, Angreifer nobody") << 0u << uint(niemand) << 0u;
        QTest::newRow("Spieler nobody, Angreifer ein anderer")
            << uint(niemand) << uint(wegwerfnutzer) << 0u;
        QTest::newRow("Gruppenordner, Spieler nobody, Angreifer ein anderer")
            << uint(niemand) << uint(wegwerfnutzer) << uint(wegwerfgruppe);
    }

    // In a folder that others may write (not sticky, or shared by a group), another user
    // exchanges the file's name with a link to the player's private file elsewhere each time
    // the game opens the file, and swaps it back a moment later, while the player saves game
    // after game and clears now and then: the private file keeps its content and its access
    // rights.
    void namenstausch_beim_lesen() {
        QFETCH(uint, spieler);
        QFETCH(uint, angreifer);
        QFETCH(uint, gruppe);
        NUR_POSIX("names are resolved at each call");
        if (::geteuid() != 0) {
            QSKIP("needs root to act as other users");
        }
        QCOMPARE(::chmod(".", 0711), 0);
        QVERIFY(QDir().mkdir(QStringLiteral("opfer")));
        QVERIFY(datei_schreiben(QStringLiteral("opfer/privat.dat"), "7\r\n0\r\n0\r\n"));
        QVERIFY(QDir().mkdir(QStringLiteral("geteilt")));
        QVERIFY(datei_schreiben(QStringLiteral("geteilt/Morvantis_.dat"), drei_nullen));
        for (const char* name : {"opfer", "opfer/privat.dat", "geteilt/Morvantis_.dat"}) {
            QVERIFY(besitzer_setzen(QString::fromLatin1(name), spieler));
        }
        QCOMPARE(::chmod("opfer/privat.dat", 0600), 0);
        QCOMPARE(::chmod("opfer", 0711), 0);
        if (gruppe != 0) {
            QCOMPARE(::chown("geteilt", 0, gruppe), 0);
            QCOMPARE(::chmod("geteilt", 0770), 0);
        } else {
            QCOMPARE(::chmod("geteilt", 0777), 0);
        }
        const QString opfer = QStringLiteral("opfer/privat.dat");
        const QByteArray inhalt_vorher = dateiinhalt(opfer);
        const QString modus_vorher = modus(opfer);
        const QByteArray ziel = QFile::encodeName(QDir::current().absoluteFilePath(opfer));
        const QByteArray ordner =
            QFile::encodeName(QDir::current().absoluteFilePath(QStringLiteral("geteilt")));

        int stopp[2];
        int bericht[2];
        QCOMPARE(::pipe(stopp), 0);
        QCOMPARE(::pipe(bericht), 0);
        const pid_t angreifer_pid = als_nutzer_starten(
            angreifer,
            [&] {
                ::close(stopp[1]);
                const Angriff angriff = namen_tauschen(ordner, ziel, stopp[0]);
                return ::write(bericht[1], &angriff, sizeof angriff) == sizeof angriff ? 0 : 1;
            },
            gruppe);
        ::close(stopp[0]);
        ::close(bericht[1]);
        // Saves until three hundred went through, for a few seconds at most; every twentieth
        // is a clearing. Saves that meet the attacker's link are refused, and tried again.
        const pid_t spieler_pid = als_nutzer_starten(
            spieler,
            [&] {
                ::close(stopp[1]);
                if (::chdir(ordner.constData()) != 0) {
                    return 2;
                }
                Zaehlerdatei datei;
                QElapsedTimer uhr;
                uhr.start();
                int gespeichert = 0;
                for (int i = 1; gespeichert < 300 && uhr.elapsed() < 4000; ++i) {
                    const bool ok = i % 20 == 0 ? datei.zaehler_schreiben({})
                                                : datei.partien_hinzufuegen({1, 0, 0}).has_value();
                    gespeichert += ok ? 1 : 0;
                }
                // A loaded machine may sync slowly; some saves must have gone through all the same.
                return gespeichert >= 20 ? 0 : 3;
            },
            gruppe);
        const int gespielt = beenden_abwarten(spieler_pid);
        ::close(stopp[1]);
        Angriff angriff;
        const bool berichtet = ::read(bericht[0], &angriff, sizeof angriff) == sizeof angriff;
        ::close(bericht[0]);
        QCOMPARE(beenden_abwarten(angreifer_pid), 0);
        QCOMPARE(gespielt, 0);
        QVERIFY(berichtet);
        qInfo("%d exchanges, %d of them while the game put its file in place", angriff.tausche,
              angriff.treffer);
        QVERIFY2(angriff.tausche > 0, "the attacker never got to exchange the name");
        QCOMPARE(dateiinhalt(opfer), inhalt_vorher);
        QCOMPARE(modus(opfer), modus_vorher);
        QCOMPARE(::chmod(".", 0700), 0);
    }

    void sperrdatei_im_weg_data() {
        QTest::addColumn<QString>("art");
        QTest::addColumn<int>("hindernis");
        const int ungeeignet = int(Hindernis::sperrdatei_ungeeignet);
        QTest::newRow("Pipe") << QStringLiteral("pipe") << ungeeignet;
        QTest::newRow("Ordner") << QStringLiteral("ordner") << ungeeignet;
        QTest::newRow("Verweis auf eigene Datei")
            << QStringLiteral("eigener_verweis") << ungeeignet;
        QTest::newRow("Verweis ins Leere") << QStringLiteral("verweis_ins_leere") << ungeeignet;
        QTest::newRow("Verweis auf fremde Datei")
            << QStringLiteral("fremder_verweis") << ungeeignet;
        // The counters file is the player's own: the reason is the lock file's.
        QTest::newRow("Datei eines anderen Nutzers")
            << QStringLiteral("fremde_datei") << ungeeignet;
        QTest::newRow("1 GB, sparse") << QStringLiteral("riesig") << ungeeignet;
        // What another lock implementation left: an old counters file renamed to the lock's
        // name and a pipe where that one would look for stale locks. Neither is looked at.
        QTest::newRow("alte Sperre, Pipe bei .rmlock")
            << QStringLiteral("rmlock") << int(Hindernis::keins);
    }

    // Nothing at the lock file's name holds a save up or slows it past a moment: anything but
    // the player's own small regular file is refused at once and told, and the save goes
    // through once the name is cleared. The lock file is never read.
    void sperrdatei_im_weg() {
        QFETCH(QString, art);
        QFETCH(int, hindernis);
        if (art == QLatin1String("fremde_datei") || art == QLatin1String("rmlock")) {
            NUR_POSIX("QLockFile takes over or refuses such a lock file as a lock of its own");
        }
        const bool fremd = art.startsWith(QLatin1String("fremde"));
        if (fremd && ::geteuid() != 0) {
            QSKIP("needs root to set up files of another user");
        }
        const QByteArray zaehler = QByteArrayLiteral("5\r\n2\r\n1\r\n");
        QVERIFY(datei_schreiben(dateiname, zaehler));
        const QString sperre = dateiname + QStringLiteral(".lock");
        const QByteArray sperrname = QFile::encodeName(sperre);
        if (art == QLatin1String("pipe")) {
            QCOMPARE(::mkfifo(sperrname.constData(), 0600), 0);
        } else if (art == QLatin1String("ordner")) {
            QVERIFY(QDir().mkdir(sperre));
        } else if (art == QLatin1String("eigener_verweis")) {
            QVERIFY(datei_schreiben(QStringLiteral("eigen.dat"), "x"));
            QVERIFY(QFile::link(QStringLiteral("eigen.dat"), sperre));
        } else if (art == QLatin1String("verweis_ins_leere")) {
            QVERIFY(QFile::link(QStringLiteral("gibt_es_nicht"), sperre));
        } else if (art == QLatin1String("fremder_verweis")) {
            QVERIFY(datei_schreiben(QStringLiteral("fremd.dat"), "x"));
            QVERIFY(besitzer_setzen(QStringLiteral("fremd.dat"), niemand));
            QVERIFY(QFile::link(QStringLiteral("fremd.dat"), sperre));
            QVERIFY(besitzer_setzen(sperre, niemand));
        } else if (art == QLatin1String("fremde_datei")) {
            QVERIFY(datei_schreiben(sperre, QByteArray()));
            QCOMPARE(::chmod(sperrname.constData(), 0666), 0);
            QVERIFY(besitzer_setzen(sperre, niemand));
        } else if (art == QLatin1String("riesig")) {
            QFile datei(sperre);
            QVERIFY(datei.open(QIODevice::WriteOnly));
            QVERIFY(datei.resize(qint64(1) << 30));
        } else {
            QVERIFY(datei_schreiben(sperre, zaehler));
            QCOMPARE(::mkfifo(qPrintable(sperre + QStringLiteral(".rmlock")), 0600), 0);
        }
        const QString sperre_vorher = modus(sperre);

        rusage verbrauch{};
        ::getrusage(RUSAGE_SELF, &verbrauch);
        const long speicher_vorher_kb = verbrauch.ru_maxrss;
        QElapsedTimer uhr;
        uhr.start();
        Zaehlerdatei datei;
        const auto gespeichert = datei.partien_hinzufuegen({1, 0, 0});
        const auto nach_partie = datei.hindernis();
        const bool geloescht = datei.zaehler_schreiben({});
        const auto nach_loeschen = datei.hindernis();
        const qint64 dauer = uhr.elapsed();
        ::getrusage(RUSAGE_SELF, &verbrauch);
        QVERIFY2(dauer < 10000, qPrintable(QStringLiteral("took %1 ms").arg(dauer)));
        QVERIFY2(verbrauch.ru_maxrss - speicher_vorher_kb < 100 * 1024,
                 qPrintable(
                     QStringLiteral("%1 KiB more").arg(verbrauch.ru_maxrss - speicher_vorher_kb)));
        QCOMPARE(int(nach_partie), hindernis);
        QCOMPARE(int(nach_loeschen), hindernis);
        QCOMPARE(modus(sperre), sperre_vorher);
        if (hindernis == int(Hindernis::keins)) {
            QCOMPARE(gespeichert, std::optional<Zaehler>(Zaehler{6, 2, 1}));
            QVERIFY(geloescht);
            QCOMPARE(dateiinhalt(dateiname), drei_nullen);
            QCOMPARE(dateiinhalt(sperre), zaehler);
            return;
        }
        QVERIFY(!gespeichert);
        QVERIFY(!geloescht);
        QCOMPARE(dateiinhalt(dateiname), zaehler);
        if (art == QLatin1String("fremder_verweis")) {
            QCOMPARE(dateiinhalt(QStringLiteral("fremd.dat")), QByteArrayLiteral("x"));
        }

        // Once the name is cleared, the next save makes its own lock file and goes through.
        if (art == QLatin1String("ordner")) {
            QVERIFY(QDir().rmdir(sperre));
        } else {
            QCOMPARE(::unlink(sperrname.constData()), 0);
        }
        QCOMPARE(datei.partien_hinzufuegen({1, 0, 0}), std::optional<Zaehler>(Zaehler{6, 2, 1}));
        QCOMPARE(datei.hindernis(), Hindernis::keins);
        QCOMPARE(dateiinhalt(dateiname), QByteArrayLiteral("6\r\n2\r\n1\r\n"));
        QCOMPARE(dateien().contains(QStringLiteral("<Sperrdatei ungewöhnlich>")), false);
    }

    void zugriffsliste_bleibt_data() {
        QTest::addColumn<QString>("datei_acl");       // setfacl --set for the file; empty: none
        QTest::addColumn<QString>("ordner_standard"); // the folder's default ACL; empty: none
        QTest::newRow("Eintrag für einen Nutzer")
            << QStringLiteral("u::rw-,g::r--,o::---,u:65534:r--,m::r--") << QString();
        QTest::newRow("Gruppe --- mit Maske rw-")
            << QStringLiteral("u::rw-,g::---,o::---,u:65534:rw-,m::rw-") << QString();
        QTest::newRow("Standard-ACL am Ordner, Datei ohne ACL")
            << QString() << QStringLiteral("u::rwx,g::rwx,o::rwx,u:65534:rwx,m::rwx");
        QTest::newRow("Standard-ACL am Ordner, Datei mit eigener")
            << QStringLiteral("u::rw-,g::---,o::---,u:65534:r--,m::r--")
            << QStringLiteral("u::rwx,g::rwx,o::rwx,m::rwx");
    }

    // A game and a clearing give the new file exactly the old one's access ACL: not the mask as
    // the group's rights, and not the folder's default ACL.
    void zugriffsliste_bleibt() {
        QFETCH(QString, datei_acl);
        QFETCH(QString, ordner_standard);
        NUR_POSIX("ACLs are not looked at");
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("setfacl")).isEmpty(),
                 "setfacl is missing (Debian package acl)");
        QVERIFY(datei_schreiben(dateiname, QByteArrayLiteral("5\r\n2\r\n1\r\n")));
        QCOMPARE(::chmod(qPrintable(dateiname), 0600), 0);
        if (!datei_acl.isEmpty()) {
            const QString fehler = acl_setzen({QStringLiteral("--set"), datei_acl, dateiname});
            if (fehler.contains(QLatin1String("not supported"))) {
                QSKIP("the file system has no ACLs");
            }
            QVERIFY2(fehler.isEmpty(), qPrintable(fehler));
        }
        if (!ordner_standard.isEmpty()) {
            const QString fehler = acl_setzen({QStringLiteral("-d"), QStringLiteral("--set"),
                                               ordner_standard, QStringLiteral(".")});
            QVERIFY2(fehler.isEmpty(), qPrintable(fehler));
        }
        const QByteArray acl_vorher = acl_von(dateiname);
        const QString modus_vorher = modus(dateiname);

        Zaehlerdatei datei;
        QVERIFY(datei.partien_hinzufuegen({1, 0, 0}));
        QCOMPARE(dateiinhalt(dateiname), QByteArrayLiteral("6\r\n2\r\n1\r\n"));
        QCOMPARE(acl_von(dateiname), acl_vorher);
        QCOMPARE(modus(dateiname), modus_vorher);
        QVERIFY(datei.zaehler_schreiben({}));
        QCOMPARE(dateiinhalt(dateiname), drei_nullen);
        QCOMPARE(acl_von(dateiname), acl_vorher);
        QCOMPARE(modus(dateiname), modus_vorher);
    }

    void rest_bleibt_data() {
        QTest::addColumn<QByteArray>("inhalt");
        QTest::addColumn<QByteArray>("nach_partie"); // empty: the file is left as it is
        const QByteArray drei_werte = QByteArrayLiteral("5\r\n2\r\n1\r\n");
        const QByteArray neue_werte = QByteArrayLiteral("6\r\n2\r\n1\r\n");
        const QByteArray notiz = QByteArrayLiteral("Notiz: ab Mai zu zweit\r\n");
        QTest::newRow("Notizzeile") << drei_werte + notiz << neue_werte + notiz;
        QTest::newRow("Leerzeilen danach") << drei_werte + "\r\n\r\n\n"
                                           << neue_werte + "\r\n\r\n\n";
        QTest::newRow("vierter Wert hinter Komma")
            << QByteArrayLiteral("5,2,1,7\r\n") << neue_werte + "7\r\n";
        QTest::newRow("ohne letztes Zeilenende") << QByteArrayLiteral("5\r\n2\r\n1") << neue_werte;
        QTest::newRow("Byte-Order-Mark und Rest")
            << QByteArrayLiteral("\xEF\xBB\xBF") + drei_werte + "x" << neue_werte + "x";
        // The game reads back all it writes: counts of any size and the longest rest it keeps.
        const auto rest = [](std::size_t laenge) {
            return QByteArray(qsizetype(laenge), 'n');
        };
        const std::size_t groesster = Zaehlerdatei::groesster_rest;
        QTest::newRow("4 KiB und ein Byte")
            << drei_werte + rest(4096 - 8) << neue_werte + rest(4096 - 8);
        QTest::newRow("5000 Bytes Rest") << drei_werte + rest(5000) << neue_werte + rest(5000);
        QTest::newRow("längster Rest")
            << drei_werte + rest(groesster) << neue_werte + rest(groesster);
        QTest::newRow("Rest ein Byte zu lang") << drei_werte + rest(groesster + 1) << QByteArray();
        QTest::newRow("länger als gelesen")
            << drei_werte + rest(Zaehlerdatei::hoechste_lesemenge) << QByteArray();
        QTest::newRow("5000 Leerzeichen vor dem ersten Wert")
            << QByteArray(5000, ' ') + drei_werte << neue_werte;
    }

    // What follows the third value stays when a game rewrites the counts; a file longer than is
    // ever read is left as it is. A clearing writes the three zeros alone.
    void rest_bleibt() {
        QFETCH(QByteArray, inhalt);
        QFETCH(QByteArray, nach_partie);
        QVERIFY(datei_schreiben(dateiname, inhalt));
        Zaehlerdatei datei;
        QCOMPARE(datei.zaehler_laden(), (Zaehler{5, 2, 1}));
        const auto gespeichert = datei.partien_hinzufuegen({1, 0, 0});
        if (nach_partie.isEmpty()) {
            QVERIFY(!gespeichert);
            QCOMPARE(datei.hindernis(), Hindernis::unlesbar);
            QCOMPARE(dateiinhalt(dateiname), inhalt);
        } else {
            QCOMPARE(gespeichert, std::optional<Zaehler>(Zaehler{6, 2, 1}));
            QCOMPARE(dateiinhalt(dateiname), nach_partie);
        }
        QVERIFY(datei.zaehler_schreiben({}));
        QCOMPARE(dateiinhalt(dateiname), drei_nullen);
    }

    // Reading alone never writes: no file is made, and unreadable counts come as far as read.
    void laden_schreibt_nie() {
        Zaehlerdatei datei;
        QCOMPARE(datei.zaehler_laden(), (Zaehler{0, 0, 0}));
        QCOMPARE(dateien(), QStringList());
        QVERIFY(datei_schreiben(dateiname, QByteArrayLiteral("5\r\nzwei\r\n1\r\n")));
        QCOMPARE(datei.zaehler_laden(), (Zaehler{5, 0, 1}));
        QCOMPARE(datei.zaehler_nachlesen(), std::nullopt);
        QCOMPARE(dateien(), QStringList{dateiname});
    }

    // A folder that is not there: nothing is made, the game is told why.
    void ordner_fehlt() {
        Zaehlerdatei datei(std::filesystem::path("fehlt") / Zaehlerdatei::standard_name);
        QCOMPARE(datei.zaehler_laden_oder_anlegen(), (Zaehler{0, 0, 0}));
        QCOMPARE(datei.hindernis(), Hindernis::ordner_fehlt);
        QCOMPARE(datei.partien_hinzufuegen({1, 0, 0}), std::nullopt);
        QCOMPARE(datei.hindernis(), Hindernis::ordner_fehlt);
        QVERIFY(!Zaehlerdatei::voruebergehend(datei.hindernis()));
        QCOMPARE(datei.kennung().vorhanden, false);
        QCOMPARE(dateien(), QStringList());

        // The working folder removed while the game runs in it.
        QVERIFY(QDir().mkdir(QStringLiteral("weg")));
        const QString vorher = QDir::currentPath();
        QVERIFY(QDir::setCurrent(QStringLiteral("weg")));
        QVERIFY(QDir(vorher).rmdir(QStringLiteral("weg")));
        Zaehlerdatei im_geloeschten;
        const auto gespeichert = im_geloeschten.partien_hinzufuegen({1, 0, 0});
        const auto hindernis = im_geloeschten.hindernis();
        QVERIFY(QDir::setCurrent(vorher));
        QCOMPARE(gespeichert, std::nullopt);
        QCOMPARE(hindernis, Hindernis::ordner_fehlt);
    }

    // The cheap look at the file tells a change of content from none, through the player's own
    // link too.
    void kennung() {
        NUR_POSIX("a link at the file's name is refused");
        Zaehlerdatei datei;
        QCOMPARE(datei.kennung().vorhanden, false);
        datei.zaehler_laden_oder_anlegen();
        const auto angelegt = datei.kennung();
        QVERIFY(angelegt.vorhanden);
        QCOMPARE(angelegt.groesse, 9);
        QCOMPARE(datei.kennung(), angelegt);
        QVERIFY(datei.partien_hinzufuegen({1, 0, 0}));
        const auto nach_partie = datei.kennung();
        QVERIFY(nach_partie != angelegt);

        QVERIFY(QFile::rename(dateiname, QStringLiteral("echt.dat")));
        QVERIFY(QFile::link(QStringLiteral("echt.dat"), dateiname));
        QCOMPARE(datei.kennung(), nach_partie);
        QVERIFY(QFile::remove(QStringLiteral("echt.dat")));
        QCOMPARE(datei.kennung().vorhanden, false);
    }

    void unfertige_datei_data() {
        QTest::addColumn<QByteArray>("vorher");  // what the store read first
        QTest::addColumn<QByteArray>("jetzt");   // what the file holds at the save
        QTest::addColumn<int>("alter_s");        // how long ago the file was changed then
        QTest::addColumn<QByteArray>("nachher"); // empty: refused for now, the file left as is
        const QByteArray drei = QByteArrayLiteral("5\r\n2\r\n1\r\n");
        QTest::newRow("leer seit dem Start")
            << QByteArray() << QByteArray() << 0 << QByteArrayLiteral("1\r\n0\r\n0\r\n");
        QTest::newRow("eben geleert") << drei << QByteArray() << 0 << QByteArray();
        QTest::newRow("eben halb geschrieben")
            << drei << QByteArrayLiteral("30") << 0 << QByteArray();
        QTest::newRow("eben zwei Werte")
            << drei << QByteArrayLiteral("300\r\n0\r\n") << 0 << QByteArray();
        QTest::newRow("vor einer Minute geleert")
            << drei << QByteArray() << 60 << QByteArrayLiteral("1\r\n0\r\n0\r\n");
        QTest::newRow("eben drei neue Werte") << drei << QByteArrayLiteral("7\r\n0\r\n0\r\n") << 0
                                              << QByteArrayLiteral("8\r\n0\r\n0\r\n");
    }

    // A file that held three values a moment ago and now holds fewer, changed just now, is being
    // written by another program: it is not taken as zeros, the save waits for it (a passing
    // obstacle) and goes through once the file is whole. A file that was empty from the start,
    // or was emptied long ago, counts as zeros as ever.
    void unfertige_datei() {
        QFETCH(QByteArray, vorher);
        QFETCH(QByteArray, jetzt);
        QFETCH(int, alter_s);
        QFETCH(QByteArray, nachher);
        QVERIFY(datei_schreiben(dateiname, vorher));
        Zaehlerdatei datei;
        datei.zaehler_laden();
        const auto gesehen = datei.gesehen();
        QVERIFY(datei_schreiben(dateiname, jetzt));
        if (alter_s > 0) {
            const timespec zeiten[2] = {{::time(nullptr) - alter_s, 0},
                                        {::time(nullptr) - alter_s, 0}};
            QCOMPARE(::utimensat(AT_FDCWD, qPrintable(dateiname), zeiten, 0), 0);
        }
        const auto gespeichert = datei.partien_hinzufuegen({1, 0, 0});
        if (!nachher.isEmpty()) {
            QVERIFY(gespeichert);
            QCOMPARE(dateiinhalt(dateiname), nachher);
            return;
        }
        QVERIFY(!gespeichert);
        QCOMPARE(datei.hindernis(), Hindernis::unfertig);
        QVERIFY(Zaehlerdatei::voruebergehend(datei.hindernis()));
        QCOMPARE(dateiinhalt(dateiname), jetzt);
        QCOMPARE(datei.zaehler_loeschen({5, 2, 1}, {}), std::nullopt);
        QCOMPARE(datei.hindernis(), Hindernis::unfertig);
        QCOMPARE(datei.zaehler_nachlesen(), std::nullopt);
        QCOMPARE(datei.gesehen(), gesehen);

        QVERIFY(datei_schreiben(dateiname, QByteArrayLiteral("300\r\n0\r\n0\r\n")));
        QCOMPARE(datei.partien_hinzufuegen({1, 0, 0}), std::optional<Zaehler>(Zaehler{301, 0, 0}));
    }

    // Another program rewrites the file in place (emptied, then written, as a shell's
    // redirection or many editors do) every few hundred microseconds while games are saved: no
    // save writes fewer games than the file held.
    void im_ort_umgeschrieben() {
        QVERIFY(datei_schreiben(dateiname, QByteArrayLiteral("300\r\n0\r\n0\r\n")));
        Zaehlerdatei datei;
        QCOMPARE(datei.zaehler_laden(), (Zaehler{300, 0, 0}));
        const Kind schreiber(::fork());
        if (schreiber.pid() == 0) {
            ::alarm(60);
            for (;;) {
                const int fd = ::open("Morvantis_.dat", O_WRONLY | O_TRUNC | O_CLOEXEC);
                [[maybe_unused]] const auto n = ::write(fd, "300\r\n0\r\n0\r\n", 11);
                ::close(fd);
                ::usleep(300);
            }
        }
        int gespeichert = 0;
        int abgewartet = 0;
        for (int i = 0; i < 400; ++i) {
            const auto zaehler = datei.partien_hinzufuegen({1, 0, 0});
            if (zaehler) {
                ++gespeichert;
                QVERIFY2((*zaehler)[0] >= 301,
                         qPrintable(QStringLiteral("saved %1 over 300").arg((*zaehler)[0])));
            } else {
                ++abgewartet;
                QVERIFY2(Zaehlerdatei::voruebergehend(datei.hindernis()),
                         qPrintable(QString::number(int(datei.hindernis()))));
            }
        }
        qInfo("%d saves went through, %d waited for the file", gespeichert, abgewartet);
        QVERIFY(gespeichert > 0);
    }

    void sperre_im_laufzeitordner_data() {
        QTest::addColumn<QString>("aufbau");
        QTest::addColumn<bool>("darin"); // the lock is taken there, not beside the file
        QTest::newRow("0700") << QStringLiteral("0700") << true;
        QTest::newRow("0755") << QStringLiteral("0755") << false;
        QTest::newRow("Verweis auf einen Ordner") << QStringLiteral("verweis") << false;
        QTest::newRow("eines anderen Nutzers") << QStringLiteral("fremd") << false;
        QTest::newRow("relativer Pfad") << QStringLiteral("relativ") << false;
        QTest::newRow("fehlt") << QStringLiteral("fehlt") << false;
    }

    // The lock lies in the player's runtime folder where there is a usable one (the player's
    // own real folder, mode 0700), else beside the file. Copies of the same player take turns on
    // it either way; how long a change waits for another copy is the caller's to give.
    void sperre_im_laufzeitordner() {
        QFETCH(QString, aufbau);
        QFETCH(bool, darin);
        NUR_POSIX("its lock is QLockFile's beside the file");
        if (aufbau == QLatin1String("fremd") && ::geteuid() != 0) {
            QSKIP("needs root to set up a folder of another user");
        }
        Laufzeitordner laufzeit;
        const QByteArray echt = QFile::encodeName(laufzeit.pfad());
        std::optional<Umgebung> anders;
        if (aufbau == QLatin1String("0755")) {
            QCOMPARE(::chmod(echt.constData(), 0755), 0);
        } else if (aufbau == QLatin1String("verweis")) {
            QVERIFY(QFile::link(laufzeit.pfad(), QStringLiteral("lauf")));
            anders.emplace("XDG_RUNTIME_DIR", QFile::encodeName(QDir().absoluteFilePath("lauf")));
        } else if (aufbau == QLatin1String("fremd")) {
            QCOMPARE(::chown(echt.constData(), niemand, niemand), 0);
        } else if (aufbau == QLatin1String("relativ")) {
            anders.emplace("XDG_RUNTIME_DIR", QByteArrayLiteral("."));
        } else if (aufbau == QLatin1String("fehlt")) {
            anders.emplace("XDG_RUNTIME_DIR", echt + "/fehlt");
        }
        Zaehlerdatei datei;
        QCOMPARE(datei.partien_hinzufuegen({1, 0, 0}), std::optional<Zaehler>(Zaehler{1, 0, 0}));
        QCOMPARE(laufzeit.sperren().size(), darin ? 1 : 0);
        QCOMPARE(QFile::exists(dateiname + QStringLiteral(".lock")), !darin);

        Kind halter(kopie_bei_schritt_anhalten(Schritt::gesperrt, SIGSTOP));
        QVERIFY(halter.pid() > 0);
        Zaehlerdatei ungeduldig(Zaehlerdatei::standard_name, {},
                                {std::chrono::milliseconds(0), std::chrono::microseconds(1000),
                                 std::chrono::microseconds(16000)});
        QCOMPARE(ungeduldig.partien_hinzufuegen({1, 0, 0}), std::nullopt);
        QCOMPARE(ungeduldig.hindernis(), Hindernis::belegt);
        QCOMPARE(halter.fortsetzen_und_abwarten(), 0);
        QCOMPARE(ungeduldig.partien_hinzufuegen({1, 0, 0}),
                 std::optional<Zaehler>(Zaehler{3, 0, 0}));
        if (aufbau == QLatin1String("fremd")) {
            QCOMPARE(::chown(echt.constData(), 0, 0), 0);
        }
    }

    // In a sticky folder another user left a lock file of the counters file's name, and holds
    // read and write locks of every kind on everything there that they can open: the player,
    // whose runtime folder holds the lock, saves every game.
    void fremde_sperren_halten_nicht_auf() {
        NUR_POSIX("its lock is QLockFile's beside the file");
        if (::geteuid() != 0) {
            QSKIP("needs root to act as two other users");
        }
        QTemporaryDir oben;
        QCOMPARE(::chmod(QFile::encodeName(oben.path()).constData(), 0755), 0);
        const QByteArray lauf = QFile::encodeName(oben.path() + QStringLiteral("/lauf"));
        QCOMPARE(::mkdir(lauf.constData(), 0700), 0);
        QCOMPARE(::chown(lauf.constData(), wegwerfnutzer, wegwerfnutzer), 0);
        QCOMPARE(::chmod(".", 01777), 0);
        QVERIFY(datei_schreiben(dateiname, drei_nullen));
        QVERIFY(besitzer_setzen(dateiname, wegwerfnutzer));
        QCOMPARE(::chmod(qPrintable(dateiname), 0644), 0);
        const QString sperrname = dateiname + QStringLiteral(".lock");
        QVERIFY(datei_schreiben(sperrname, QByteArray()));
        QCOMPARE(::chmod(qPrintable(sperrname), 0666), 0);
        QVERIFY(besitzer_setzen(sperrname, niemand));

        int bereit[2];
        QCOMPARE(::pipe(bereit), 0);
        const Kind fremder(als_nutzer_starten(niemand, [&] {
            ::close(bereit[0]);
            const auto sperren = [](const char* name, int art, short typ) {
                const int fd = ::open(name, art | O_CLOEXEC);
                struct flock bereich {};
                bereich.l_type = typ;
                const int fd2 = ::open(name, art | O_CLOEXEC);
                return fd >= 0 && fd2 >= 0 && ::fcntl(fd, F_OFD_SETLK, &bereich) == 0 &&
                       ::flock(fd2, typ == F_WRLCK ? LOCK_EX : LOCK_SH) == 0;
            };
            const bool alle = sperren("Morvantis_.dat", O_RDONLY, F_RDLCK) &&
                              sperren("Morvantis_.dat.lock", O_RDWR, F_WRLCK) &&
                              ::flock(::open(".", O_RDONLY | O_CLOEXEC), LOCK_EX) == 0;
            [[maybe_unused]] const auto n = ::write(bereit[1], alle ? "j" : "n", 1);
            ::pause();
            return 0;
        }));
        ::close(bereit[1]);
        char antwort = 0;
        QCOMPARE(::read(bereit[0], &antwort, 1), ssize_t(1));
        ::close(bereit[0]);
        QCOMPARE(antwort, 'j');

        const int ergebnis = beenden_abwarten(als_nutzer_starten(wegwerfnutzer, [&] {
            ::setenv("XDG_RUNTIME_DIR", lauf.constData(), 1);
            Zaehlerdatei datei;
            for (int i = 0; i < 3; ++i) {
                if (!datei.partien_hinzufuegen({1, 0, 0})) {
                    return 1 + int(datei.hindernis());
                }
            }
            return 0;
        }));
        QCOMPARE(ergebnis, 0);
        QCOMPARE(dateiinhalt(dateiname), QByteArrayLiteral("3\r\n0\r\n0\r\n"));
        QCOMPARE(modus(sperrname), QStringLiteral("666/%1").arg(niemand));
        QCOMPARE(::chmod(".", 0700), 0);
    }

    void reste_eines_abgebrochenen_schreibens_data() {
        QTest::addColumn<int>("schritt");
        QTest::addColumn<bool>("laufzeitordner");
        const std::pair<const char*, Schritt> schritte[] = {
            {"gesperrt", Schritt::gesperrt},       {"geoeffnet", Schritt::geoeffnet},
            {"geschrieben", Schritt::geschrieben}, {"benannt", Schritt::benannt},
            {"umbenannt", Schritt::umbenannt},     {"fertig", Schritt::fertig}};
        for (const auto& [name, schritt] : schritte) {
            QTest::addRow("%s, Sperre neben der Datei", name) << int(schritt) << false;
            QTest::addRow("%s, Sperre im Laufzeitordner", name) << int(schritt) << true;
        }
    }

    // A copy killed at any step of its write leaves nothing behind once the next save is done:
    // a new file it had named is removed, and only that: another user's file or a link of such
    // a name stays.
    void reste_eines_abgebrochenen_schreibens() {
        QFETCH(int, schritt);
        QFETCH(bool, laufzeitordner);
        if (Schritt(schritt) == Schritt::benannt) {
            NUR_POSIX("QSaveFile names its temporary file without telling");
        }
        std::optional<Laufzeitordner> laufzeit;
        if (laufzeitordner) {
            NUR_POSIX("its lock is QLockFile's beside the file");
            laufzeit.emplace();
        }
        QVERIFY(datei_schreiben(dateiname, QByteArrayLiteral("5\r\n0\r\n0\r\n")));
        QVERIFY(QFile::link(QStringLiteral("ziel"), dateiname + QStringLiteral(".verweis123")));
        QStringList fremde{dateiname + QStringLiteral(".verweis123")};
        if (::geteuid() == 0) {
            const QString fremd = dateiname + QStringLiteral(".fremd12345");
            QVERIFY(datei_schreiben(fremd, "x"));
            QVERIFY(besitzer_setzen(fremd, niemand));
            fremde.append(fremd);
        }
        fremde.sort();

        QCOMPARE(kopie_bei_schritt_anhalten(Schritt(schritt), SIGKILL), -1);
        if (Schritt(schritt) == Schritt::benannt) {
            QCOMPARE(neue_dateien().size(), fremde.size() + 1);
        }
        Zaehlerdatei datei;
        QVERIFY(datei.partien_hinzufuegen({1, 0, 0}));
        QCOMPARE(neue_dateien(), fremde);
        QStringList uebrig = dateien();
        for (const auto& name : fremde) {
            uebrig.removeAll(name);
        }
        QCOMPARE(uebrig, QStringList{dateiname});
    }

    void gestoerte_aufrufe_data() {
        QTest::addColumn<QByteArray>("stoerung"); // NAME=VALUE for the preloaded library
        QTest::addColumn<int>("modus");           // the counters file's mode before; 0: none
        QTest::addColumn<QStringList>("speichern");
        QTest::addColumn<QString>("ausgabe"); // per save: the obstacle and the count saved
        QTest::addColumn<QByteArray>("inhalt");
        const QString nicht = QStringLiteral("%1 -\n").arg(int(Hindernis::schreibfehler));
        const QStringList zwei{QStringLiteral("+1"), QStringLiteral("+1")};
        QTest::newRow("Ordner-Sync EIO einmal")
            << QByteArray("STOERUNG_ORDNERSYNC=") + QByteArray::number(EIO) + ":1" << 0644 << zwei
            << nicht + QStringLiteral("0 2\n") << QByteArrayLiteral("2\r\n0\r\n0\r\n");
        QTest::newRow("Ordner-Sync ENOSPC zweimal")
            << QByteArray("STOERUNG_ORDNERSYNC=") + QByteArray::number(ENOSPC) + ":2" << 0644
            << zwei + QStringList{QStringLiteral("+1")} << nicht + nicht + QStringLiteral("0 3\n")
            << QByteArrayLiteral("3\r\n0\r\n0\r\n");
        QTest::newRow("Ordner-Sync nicht möglich (EINVAL)")
            << QByteArray("STOERUNG_ORDNERSYNC=") + QByteArray::number(EINVAL) + ":9" << 0644
            << zwei << QStringLiteral("0 1\n0 2\n") << QByteArrayLiteral("2\r\n0\r\n0\r\n");
        const QByteArray ohne_fchmod = QByteArray("STOERUNG_FCHMOD=") + QByteArray::number(ENOSYS);
        QTest::newRow("ohne fchmod, Datei 0644")
            << ohne_fchmod << 0644 << zwei << QStringLiteral("0 1\n0 2\n")
            << QByteArrayLiteral("2\r\n0\r\n0\r\n");
        QTest::newRow("ohne fchmod, keine Datei")
            << ohne_fchmod << 0 << zwei << QStringLiteral("0 1\n0 2\n")
            << QByteArrayLiteral("2\r\n0\r\n0\r\n");
        QTest::newRow("fchmod EPERM, Datei 0600")
            << QByteArray("STOERUNG_FCHMOD=") + QByteArray::number(EPERM) << 0600 << zwei
            << QStringLiteral("0 1\n0 2\n") << QByteArrayLiteral("2\r\n0\r\n0\r\n");
        // The new file would be wider than the old one, which only its owner may write.
        QTest::newRow("ohne fchmod, Datei 0200")
            << ohne_fchmod << 0200 << QStringList{QStringLiteral("loeschen")} << nicht
            << QByteArrayLiteral("7\r\n0\r\n0\r\n");
    }

    // Calls that fail as some file systems make them fail, in a copy of its own: a failed folder
    // sync is a failed save (the games are not counted twice when the copy passes them again),
    // but for a file system that cannot sync folders at all; where rights cannot be set, the
    // new file keeps what it got if that is no wider than the old file.
    void gestoerte_aufrufe() {
        QFETCH(QByteArray, stoerung);
        QFETCH(int, modus);
        QFETCH(QStringList, speichern);
        QFETCH(QString, ausgabe);
        QFETCH(QByteArray, inhalt);
        NUR_POSIX("QSaveFile neither syncs the folder nor checks the rights it gets");
        if (modus != 0) {
            QVERIFY(datei_schreiben(dateiname, inhalt.startsWith('7') ? inhalt : drei_nullen));
            QCOMPARE(::chmod(qPrintable(dateiname), mode_t(modus)), 0);
        }
        QCOMPARE(QString::fromLocal8Bit(kind_ausfuehren(speichern, stoerung)), ausgabe);
        QFile::setPermissions(dateiname, QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(dateiinhalt(dateiname), inhalt);
        QCOMPARE(neue_dateien(), QStringList());
    }

    // FAT through FUSE, where fchmod and fchown fail: games are saved, by two copies in turn.
    void fat_ueber_fuse() {
        if (!QFile::exists(QStringLiteral("/dev/fuse")) ||
            QStandardPaths::findExecutable(QStringLiteral("fusefat")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("mkfs.fat")).isEmpty()) {
            QSKIP("needs /dev/fuse, fusefat and mkfs.fat (Debian: fuse3, fusefat, dosfstools)");
        }
        {
            QFile bild(QStringLiteral("bild.img"));
            QVERIFY(bild.open(QIODevice::WriteOnly) && bild.resize(4 << 20));
        }
        QProcess formatieren;
        formatieren.start(QStringLiteral("mkfs.fat"), {QStringLiteral("bild.img")});
        QVERIFY(formatieren.waitForFinished(30000));
        QCOMPARE(formatieren.exitCode(), 0);
        QVERIFY(QDir().mkdir(QStringLiteral("fat")));
        QProcess einhaengen;
        einhaengen.start(QStringLiteral("fusefat"),
                         {QStringLiteral("-o"), QStringLiteral("rw+"), QStringLiteral("bild.img"),
                          QStringLiteral("fat")});
        if (!einhaengen.waitForFinished(30000) || einhaengen.exitCode() != 0) {
            QSKIP(qPrintable(QStringLiteral("this machine cannot mount FUSE here: ") +
                             QString::fromLocal8Bit(einhaengen.readAllStandardError())));
        }
        struct Aushaengen {
            ~Aushaengen() {
                QProcess::execute(
                    QStringLiteral("fusermount"),
                    {QStringLiteral("-u"), QStringLiteral("-z"), QStringLiteral("fat")});
            }
        } aushaengen;
        const auto pfad = std::filesystem::path("fat") / Zaehlerdatei::standard_name;
        Zaehlerdatei erste(pfad);
        Zaehlerdatei zweite(pfad);
        QCOMPARE(erste.zaehler_laden_oder_anlegen(), (Zaehler{0, 0, 0}));
        for (int i = 1; i <= 3; ++i) {
            QCOMPARE(erste.partien_hinzufuegen({1, 0, 0}),
                     std::optional<Zaehler>(Zaehler{2 * i - 1, 0, 0}));
            QCOMPARE(zweite.partien_hinzufuegen({1, 0, 0}),
                     std::optional<Zaehler>(Zaehler{2 * i, 0, 0}));
        }
        QCOMPARE(dateiinhalt(QStringLiteral("fat/Morvantis_.dat")),
                 QByteArrayLiteral("6\r\n0\r\n0\r\n"));
        QVERIFY(erste.zaehler_schreiben({}));
        QCOMPARE(dateiinhalt(QStringLiteral("fat/Morvantis_.dat")), drei_nullen);
    }

    void neue_datei_folgt_umask_data() {
        QTest::addColumn<int>("maske");
        QTest::addColumn<QString>("standard_acl"); // the folder's default ACL; empty: none
        QTest::addColumn<QString>("erwartet");     // the mode, or an entry of the file's ACL
        QTest::newRow("umask 022") << 022 << QString() << QStringLiteral("644");
        QTest::newRow("umask 077") << 077 << QString() << QStringLiteral("600");
        QTest::newRow("umask 027") << 027 << QString() << QStringLiteral("640");
        QTest::newRow("Standard-ACL des Ordners")
            << 077 << QStringLiteral("u::rwx,g::r-x,o::---,u:65534:rwx,m::rwx")
            << QStringLiteral("user:65534:rwx\t#effective:rw-");
    }

    // A file made anew gets what any new file gets there: the umask, or the folder's default
    // ACL; a game keeps that.
    void neue_datei_folgt_umask() {
        QFETCH(int, maske);
        QFETCH(QString, standard_acl);
        QFETCH(QString, erwartet);
        if (!standard_acl.isEmpty()) {
            NUR_POSIX("ACLs are not looked at");
            const QString fehler = acl_setzen(
                {QStringLiteral("-d"), QStringLiteral("--set"), standard_acl, QStringLiteral(".")});
            if (fehler.contains(QLatin1String("not supported"))) {
                QSKIP("the file system has no ACLs");
            }
            QVERIFY2(fehler.isEmpty(), qPrintable(fehler));
        }
        const mode_t vorher = ::umask(mode_t(maske));
        Zaehlerdatei datei;
        datei.zaehler_laden_oder_anlegen();
        const bool gespeichert = datei.partien_hinzufuegen({1, 0, 0}).has_value();
        const bool verglichen = datei_schreiben(QStringLiteral("vergleich"), "x");
        ::umask(vorher);
        QVERIFY(gespeichert && verglichen);
        // Just what a file that another program makes there gets.
        QCOMPARE(modus(dateiname), modus(QStringLiteral("vergleich")));
        QCOMPARE(acl_von(dateiname), acl_von(QStringLiteral("vergleich")));
        if (standard_acl.isEmpty()) {
            QCOMPARE(modus(dateiname).section(QLatin1Char('/'), 0, 0), erwartet);
        } else {
            QVERIFY2(acl_von(dateiname).contains(erwartet.toLatin1()), acl_von(dateiname));
        }
    }

    // A name that leaves no room for the new file's name is a lasting obstacle, told at once.
    void name_zu_lang() {
        NUR_POSIX("QSaveFile does not say why it failed");
        const std::string name(250, 'n');
        Zaehlerdatei datei(name);
        QCOMPARE(datei.zaehler_laden_oder_anlegen(), (Zaehler{0, 0, 0}));
        QCOMPARE(datei.hindernis(), Hindernis::name_zu_lang);
        QVERIFY(!Zaehlerdatei::voruebergehend(datei.hindernis()));
        QCOMPARE(datei.partien_hinzufuegen({1, 0, 0}), std::nullopt);
        QCOMPARE(datei.hindernis(), Hindernis::name_zu_lang);
        QVERIFY(!QDir().entryList(QDir::Files).contains(QString::fromStdString(name)));
    }

    // The 4 KiB edge: a file of 4,096 bytes whose count gains a digit is still read and
    // rewritten by every later game, by this copy and by a new one.
    void zaehler_waechst_ueber_4_kib() {
        const QByteArray notiz(4096 - 9, 'n');
        QVERIFY(datei_schreiben(dateiname, QByteArrayLiteral("9\r\n2\r\n1\r\n") + notiz));
        Zaehlerdatei datei;
        QCOMPARE(datei.zaehler_laden(), (Zaehler{9, 2, 1}));
        QCOMPARE(datei.partien_hinzufuegen({1, 0, 0}), std::optional<Zaehler>(Zaehler{10, 2, 1}));
        QCOMPARE(dateiinhalt(dateiname).size(), 4097);
        QCOMPARE(datei.partien_hinzufuegen({1, 0, 0}), std::optional<Zaehler>(Zaehler{11, 2, 1}));
        Zaehlerdatei neu;
        QCOMPARE(neu.zaehler_laden_oder_anlegen(), (Zaehler{11, 2, 1}));
        QCOMPARE(neu.partien_hinzufuegen({1, 0, 0}), std::optional<Zaehler>(Zaehler{12, 2, 1}));
        QCOMPARE(dateiinhalt(dateiname), QByteArrayLiteral("12\r\n2\r\n1\r\n") + notiz);
    }

private:
    std::unique_ptr<Arbeitsverzeichnis> m_ordner;
};

QTEST_GUILESS_MAIN(tst_Zaehlerdatei)
#include "tst_zaehlerdatei.moc"
