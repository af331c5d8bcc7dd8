// SPDX-License-Identifier: GPL-3.0-or-later
// What the start-up and interaction probes share: a program started under
// watch on the X server, its top-level windows seen as they are mapped, and
// the program ended once it has been measured.
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>

namespace kvizomat::bench {

using Clock = std::chrono::steady_clock;

struct WatchedProgram {
    Display* display = nullptr;
    pid_t child = 0;

    // Opens the display and watches the root for mapped windows; false
    // without an X server.
    bool Connect()
    {
        display = XOpenDisplay(nullptr);
        if (display == nullptr)
            return false;
        // Without a window manager a top-level window is a child of the root,
        // so its mapping is a substructure event of the root.
        XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
        XSync(display, False);
        return true;
    }

    void Start(char** command, const char* probeName)
    {
        child = fork();
        if (child == 0) {
            execvp(command[0], command);
            std::fprintf(stderr, "%s: cannot start %s\n", probeName, command[0]);
            _exit(127);
        }
    }

    // The pid Qt records on its windows; 0 when the window carries none.
    long WindowPid(Window window) const
    {
        const Atom atom = XInternAtom(display, "_NET_WM_PID", True);
        if (atom == None)
            return 0;
        Atom type = None;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        long pid = 0;
        if (XGetWindowProperty(display, window, atom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after, &data)
                == Success
            && data != nullptr) {
            if (format == 32 && items == 1)
                pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
            XFree(data);
        }
        return pid;
    }

    bool Ended() const
    {
        int status = 0;
        return waitpid(child, &status, WNOHANG) == child;
    }

    // Next X event, or nothing once the deadline passes. Waiting on the
    // connection rather than polling with a tool takes no CPU from the
    // program being measured.
    std::optional<XEvent> NextEvent(Clock::time_point deadline) const
    {
        while (XPending(display) == 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0)
                return std::nullopt;
            pollfd fd{ConnectionNumber(display), POLLIN, 0};
            poll(&fd, 1, static_cast<int>(std::min<long>(left.count(), 50)));
        }
        XEvent event;
        XNextEvent(display, &event);
        return event;
    }

    // The next top-level window of the program that gets mapped, other than
    // `other`; nothing after 30 s or once the program has ended.
    std::optional<Window> WaitForMap(Window other = None) const
    {
        const Clock::time_point deadline = Clock::now() + std::chrono::seconds(30);
        while (!Ended()) {
            const auto event = NextEvent(std::min(deadline, Clock::now() + std::chrono::milliseconds(50)));
            if (!event) {
                if (Clock::now() >= deadline)
                    return std::nullopt;
                continue;
            }
            if (event->type != MapNotify || event->xmap.override_redirect || event->xmap.window == other)
                continue;
            const long pid = WindowPid(event->xmap.window);
            if (pid == 0 || pid == child)
                return event->xmap.window;
        }
        return std::nullopt;
    }

    // Ends the program: asked to (measured) or killed (a failed run).
    void End(bool kill = false)
    {
        ::kill(child, kill ? SIGKILL : SIGTERM);
        waitpid(child, nullptr, 0);
        XCloseDisplay(display);
    }
};

}  // namespace kvizomat::bench
