// SPDX-License-Identifier: GPL-3.0-or-later
// Starts a program and measures how long it takes until its first top-level
// window is mapped on the X server, then reads its peak resident memory and
// ends it. Waiting on the map event itself, rather than polling with a tool,
// keeps the measurement to a fraction of a millisecond and takes no CPU from
// the program being measured.
//
//   kvizomat_startup_probe <settle-ms> <program> [args...]
//   prints: map_ms=<float> hwm_kib=<int>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

namespace kvizomat::bench {

namespace {

using Clock = std::chrono::steady_clock;

long PeakResidentKiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// The pid Qt records on its windows; 0 when the window carries none.
long WindowPid(Display* display, Window window)
{
    const Atom atom = XInternAtom(display, "_NET_WM_PID", True);
    if (atom == None)
        return 0;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = 0;
    if (XGetWindowProperty(display, window, atom, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                           &after, &data) == Success && data != nullptr) {
        if (format == 32 && items == 1)
            pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
        XFree(data);
    }
    return pid;
}

}  // namespace

int Probe(int settleMs, char** command)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "startup probe: no X display\n");
        return 2;
    }
    const Window root = DefaultRootWindow(display);
    // Without a window manager a top-level window is a child of the root, so
    // its mapping is a substructure event of the root.
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(command[0], command);
        std::perror("startup probe: exec");
        _exit(127);
    }

    bool mapped = false;
    Clock::time_point mappedAt;
    const Clock::time_point deadline = start + std::chrono::seconds(30);
    while (!mapped && Clock::now() < deadline) {
        if (XPending(display) == 0) {
            pollfd fd{ConnectionNumber(display), POLLIN, 0};
            poll(&fd, 1, 50);
            int status = 0;
            if (waitpid(child, &status, WNOHANG) == child) {
                std::fprintf(stderr, "startup probe: %s ended before showing a window\n", command[0]);
                return 1;
            }
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != MapNotify || event.xmap.override_redirect)
            continue;
        const long pid = WindowPid(display, event.xmap.window);
        if (pid == 0 || pid == child) {
            mappedAt = Clock::now();
            mapped = true;
        }
    }
    if (!mapped) {
        std::fprintf(stderr, "startup probe: no window within 30 s\n");
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        return 1;
    }

    // Let the first paint and whatever the program does right after showing
    // its window count towards the peak, the same for every program.
    std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
    const long hwm = PeakResidentKiB(child);
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    XCloseDisplay(display);

    const double ms = std::chrono::duration<double, std::milli>(mappedAt - start).count();
    std::printf("map_ms=%.2f hwm_kib=%ld\n", ms, hwm);
    return 0;
}

}  // namespace kvizomat::bench

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <settle-ms> <program> [args...]\n", argv[0]);
        return 2;
    }
    return kvizomat::bench::Probe(std::atoi(argv[1]), argv + 2);
}
