// SPDX-License-Identifier: GPL-3.0-or-later
// Times one interaction a pupil waits for, on the real X server: starts a
// program, gives its window the keyboard, types a letter into the name box and
// then sends real key events through XTest:
//
//   sheet   Enter in the name box, until the window has finished painting
//           the sheet;
//   dialog  Enter (to start the sheet), then Alt+Z, until the new top-level
//           window (the save dialog) has finished painting.
//
// "Finished painting" is the last drawing the X server reports for the window
// (Damage extension) before a quiet spell of <quiet-ms>: the probe sees what
// reaches the screen, not what the program thinks it has done.
//
//   kvizomat_interaction_probe sheet|dialog <quiet-ms> <program> [args...]
//   prints: ms=<float>
#include "XProbe.h"

#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace kvizomat::bench {

namespace {

using Ms = std::chrono::duration<double, std::milli>;

struct Probe : WatchedProgram {
    int damageEvent = 0;

    // Time of the last drawing on a window before it stays quiet for quietMs
    // (or the start time if nothing is drawn at all).
    Clock::time_point LastDamage(Damage damage, Clock::time_point since, int quietMs)
    {
        Clock::time_point last = since;
        const Clock::time_point ceiling = since + std::chrono::seconds(20);
        for (;;) {
            const Clock::time_point quietEnd = Clock::now() + std::chrono::milliseconds(quietMs);
            bool drawn = false;
            while (auto event = NextEvent(std::min(quietEnd, ceiling))) {
                if (event->type == damageEvent + XDamageNotify
                    && reinterpret_cast<XDamageNotifyEvent*>(&*event)->damage == damage) {
                    last = Clock::now();
                    XDamageSubtract(display, damage, None, None);
                    drawn = true;
                    break;
                }
            }
            if (!drawn || Clock::now() >= ceiling)
                return last;
        }
    }

    void Key(KeySym symbol, bool down)
    {
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, symbol), down ? True : False, CurrentTime);
        XFlush(display);
    }
    void Tap(KeySym symbol)
    {
        Key(symbol, true);
        Key(symbol, false);
    }
};

}  // namespace

int Run(const char* interaction, int quietMs, char** command)
{
    const bool dialog = std::strcmp(interaction, "dialog") == 0;
    if (!dialog && std::strcmp(interaction, "sheet") != 0) {
        std::fprintf(stderr, "interaction probe: sheet or dialog, not %s\n", interaction);
        return 2;
    }
    Probe p;
    if (!p.Connect()) {
        std::fprintf(stderr, "interaction probe: no X display\n");
        return 2;
    }
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(p.display, &eventBase, &errorBase, &major, &minor)
        || !XDamageQueryExtension(p.display, &p.damageEvent, &errorBase)) {
        std::fprintf(stderr, "interaction probe: the X server lacks XTest or Damage\n");
        return 2;
    }
    p.Start(command, "interaction probe");
    const auto fail = [&](const char* what) {
        std::fprintf(stderr, "interaction probe: %s\n", what);
        p.End(true);
        return 1;
    };

    const std::optional<Window> window = p.WaitForMap();
    if (!window)
        return fail("the program ended without a window or showed none within 30 s");
    const Damage damage = XDamageCreate(p.display, *window, XDamageReportRawRectangles);
    p.LastDamage(damage, Clock::now(), quietMs);  // the first paint

    // No window manager: the probe hands the window the keyboard itself.
    XSetInputFocus(p.display, *window, RevertToParent, CurrentTime);
    XSync(p.display, False);
    p.Tap(XK_a);  // "vnesi !!!a" is a name Start accepts
    p.LastDamage(damage, Clock::now(), quietMs);

    double ms = 0;
    if (!dialog) {
        p.Key(XK_Return, true);
        p.Key(XK_Return, false);  // Start runs on the release
        const Clock::time_point sent = Clock::now();
        ms = Ms(p.LastDamage(damage, sent, quietMs) - sent).count();
    } else {
        p.Tap(XK_Return);
        p.LastDamage(damage, Clock::now(), quietMs);
        p.Key(XK_Alt_L, true);
        p.Key(XK_z, true);
        const Clock::time_point sent = Clock::now();
        p.Key(XK_z, false);
        p.Key(XK_Alt_L, false);
        const std::optional<Window> shown = p.WaitForMap(*window);
        if (!shown)
            return fail("no dialog within 30 s");
        const Clock::time_point mapped = Clock::now();
        const Damage dialogDamage = XDamageCreate(p.display, *shown, XDamageReportRawRectangles);
        ms = Ms(p.LastDamage(dialogDamage, mapped, quietMs) - sent).count();
    }

    p.End();
    std::printf("ms=%.2f\n", ms);
    return 0;
}

}  // namespace kvizomat::bench

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s sheet|dialog <quiet-ms> <program> [args...]\n", argv[0]);
        return 2;
    }
    return kvizomat::bench::Run(argv[1], std::atoi(argv[2]), argv + 3);
}
