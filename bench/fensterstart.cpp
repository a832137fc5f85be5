// SPDX-FileCopyrightText: 2026 Morvantis developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Measures how long a program takes from its start to its top-level window on the X server:
// until the window is mapped (MapNotify) and until the program has first drawn into it (the
// first Damage report that covers most of the window). Prints both in milliseconds, and the
// processor time the program has used until it has drawn (all its threads, user and system),
// which other load on the machine disturbs less than the wall-clock times. Then ends the
// program.
//
//   fensterstart [-v] PROGRAMM [ARGUMENT...]
//
// Runs PROGRAMM in the current working directory. The window counts as the program's when its
// _NET_WM_PID names the started process. -v prints every event of that window on stderr.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

double jetzt_ms() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

long fenster_pid(Display* anzeige, Window fenster, Atom net_wm_pid) {
    Atom typ = None;
    int format = 0;
    unsigned long anzahl = 0;
    unsigned long rest = 0;
    unsigned char* daten = nullptr;
    long pid = -1;
    if (XGetWindowProperty(anzeige, fenster, net_wm_pid, 0, 1, False, XA_CARDINAL, &typ, &format,
                           &anzahl, &rest, &daten) == Success &&
        daten != nullptr) {
        if (typ == XA_CARDINAL && format == 32 && anzahl == 1) {
            pid = *reinterpret_cast<long*>(daten);
        }
    }
    if (daten != nullptr) {
        XFree(daten);
    }
    return pid;
}

// Processor time of all threads of a process so far, from /proc/PID/task/*/schedstat.
double prozessorzeit_ms(pid_t pid) {
    char muster[64];
    std::snprintf(muster, sizeof muster, "/proc/%d/task", static_cast<int>(pid));
    DIR* ordner = opendir(muster);
    if (ordner == nullptr) {
        return -1;
    }
    double summe = 0;
    while (const dirent* eintrag = readdir(ordner)) {
        if (eintrag->d_name[0] == '.') {
            continue;
        }
        char name[400];
        std::snprintf(name, sizeof name, "%s/%s/schedstat", muster, eintrag->d_name);
        if (std::FILE* datei = std::fopen(name, "r")) {
            unsigned long long ns = 0;
            if (std::fscanf(datei, "%llu", &ns) == 1) {
                summe += static_cast<double>(ns) / 1e6;
            }
            std::fclose(datei);
        }
    }
    closedir(ordner);
    return summe;
}

int fehler_uebergehen(Display*, XErrorEvent*) {
    // Windows of the started program can vanish between an event and a query about them.
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    int erstes = 1;
    bool ausfuehrlich = false;
    if (argc > 1 && std::strcmp(argv[1], "-v") == 0) {
        ausfuehrlich = true;
        erstes = 2;
    }
    if (erstes >= argc) {
        std::fprintf(stderr, "usage: %s [-v] PROGRAM [ARG...]\n", argv[0]);
        return 2;
    }

    Display* anzeige = XOpenDisplay(nullptr);
    if (anzeige == nullptr) {
        std::fprintf(stderr, "fensterstart: cannot open the X display\n");
        return 1;
    }
    XSetErrorHandler(fehler_uebergehen);
    int damage_ereignis = 0;
    int damage_fehler = 0;
    if (!XDamageQueryExtension(anzeige, &damage_ereignis, &damage_fehler)) {
        std::fprintf(stderr, "fensterstart: the X server has no DAMAGE extension\n");
        return 1;
    }
    const Window wurzel = DefaultRootWindow(anzeige);
    const Atom net_wm_pid = XInternAtom(anzeige, "_NET_WM_PID", False);
    XSelectInput(anzeige, wurzel, SubstructureNotifyMask);
    XSync(anzeige, False);

    const double start = jetzt_ms();
    const pid_t kind = fork();
    if (kind < 0) {
        std::perror("fensterstart: fork");
        return 1;
    }
    if (kind == 0) {
        execvp(argv[erstes], argv + erstes);
        std::perror("fensterstart: exec");
        _exit(127);
    }

    Window fenster = None;
    int breite = 0;
    int hoehe = 0;
    double abgebildet = -1;
    double gezeichnet = -1;
    double prozessorzeit = -1;
    const int fd = ConnectionNumber(anzeige);
    const double frist = start + 10000;
    // With -v the events of the next half second are shown too.
    while ((gezeichnet < 0 || (ausfuehrlich && jetzt_ms() < gezeichnet + 500)) &&
           jetzt_ms() < frist) {
        if (XPending(anzeige) == 0) {
            pollfd warten{fd, POLLIN, 0};
            poll(&warten, 1, 50);
            int status = 0;
            if (waitpid(kind, &status, WNOHANG) == kind) {
                std::fprintf(stderr, "fensterstart: the program ended before drawing its window\n");
                return 1;
            }
            continue;
        }
        XEvent ereignis;
        XNextEvent(anzeige, &ereignis);
        const double zeit = jetzt_ms();
        if (ereignis.type == CreateNotify && !ereignis.xcreatewindow.override_redirect) {
            // Watched from its creation, so that no drawing before the map is missed.
            XDamageCreate(anzeige, ereignis.xcreatewindow.window, XDamageReportRawRectangles);
        } else if (ereignis.type == MapNotify && fenster == None &&
                   !ereignis.xmap.override_redirect &&
                   fenster_pid(anzeige, ereignis.xmap.window, net_wm_pid) == kind) {
            fenster = ereignis.xmap.window;
            abgebildet = zeit;
            XWindowAttributes attribute;
            if (XGetWindowAttributes(anzeige, fenster, &attribute)) {
                breite = attribute.width;
                hoehe = attribute.height;
            }
            if (ausfuehrlich) {
                std::fprintf(stderr, "%9.3f map 0x%lx %dx%d\n", zeit - start, fenster, breite,
                             hoehe);
            }
        } else if (ereignis.type == damage_ereignis + XDamageNotify) {
            const auto& d = reinterpret_cast<const XDamageNotifyEvent&>(ereignis);
            if (ausfuehrlich) {
                std::fprintf(stderr, "%9.3f damage 0x%lx %d,%d %dx%d\n", zeit - start, d.drawable,
                             d.area.x, d.area.y, d.area.width, d.area.height);
            }
            if (d.drawable == fenster && fenster != None && gezeichnet < 0 &&
                2 * d.area.width * d.area.height >= breite * hoehe) {
                gezeichnet = zeit;
                prozessorzeit = prozessorzeit_ms(kind);
            }
        }
    }

    kill(kind, SIGTERM);
    waitpid(kind, nullptr, 0);
    XCloseDisplay(anzeige);
    if (gezeichnet < 0) {
        std::fprintf(stderr, "fensterstart: no drawn window within 10 s\n");
        return 1;
    }
    std::printf("%.3f %.3f %.3f\n", abgebildet - start, gezeichnet - start, prozessorzeit);
    return 0;
}
