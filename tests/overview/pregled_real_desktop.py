#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The class overview on a real X server: the program is started on a folder
of 25 real reports and one broken file, what a screen reader gets is read
from the AT-SPI bus, and the CSV is exported with real key presses through
the save dialog.

    dbus-run-session -- pregled_real_desktop.py PROGRAM MAKE_CLASS [SCREENSHOT.png]

Runs its own Xvfb on a free display; a session bus must be there (dbus-run-session).
"""
import os
import subprocess
import sys
import tempfile
import time

import gi

gi.require_version("Atspi", "2.0")
import pyatspi  # noqa: E402

PROGRAM, MAKE_CLASS = sys.argv[1], sys.argv[2]
SCREENSHOT = sys.argv[3] if len(sys.argv) > 3 else None
TITLE = "Kvizomat – pregled razreda"


def fail(message):
    print("FAIL:", message, flush=True)
    sys.exit(1)


def wait_for(what, probe, timeout=30.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        value = probe()
        if value:
            return value
        time.sleep(0.1)
    fail("timed out waiting for " + what)


def start_xvfb():
    read_fd, write_fd = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
        pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_fd)
    with os.fdopen(read_fd) as f:
        display = f.readline().strip()
    if not display:
        fail("Xvfb did not start")
    return xvfb, ":" + display


def find(node, predicate, depth=0):
    if node is None or depth > 40:
        return None
    try:
        if predicate(node):
            return node
        for i in range(node.childCount):
            found = find(node.getChildAtIndex(i), predicate, depth + 1)
            if found is not None:
                return found
    except Exception:  # a node that went away while we looked
        return None
    return None


def application(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == name:
            return app
    return None


def by(role, name):
    return lambda n: n.getRole() == role and n.name == name


def xdotool(display, *args):
    return subprocess.run(["xdotool", *args], env=dict(os.environ, DISPLAY=display), check=True,
                          capture_output=True, text=True).stdout


def main():
    folder = tempfile.mkdtemp(prefix="razred-")
    subprocess.run([MAKE_CLASS, folder, "25"], check=True)
    with open(os.path.join(folder, "zapiski.pdf"), "w") as f:
        f.write("to ni PDF\n")
    xvfb, display = start_xvfb()
    env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
               QT_ACCESSIBILITY="1", LC_ALL="C.UTF-8", XDG_RUNTIME_DIR=tempfile.mkdtemp())
    env.pop("QT_SCALE_FACTOR", None)
    program = subprocess.Popen([PROGRAM, folder], env=env)
    try:
        app = wait_for("the program on the accessibility bus", lambda: application("kvizomat-pregled"))
        summary = wait_for("the summary with 25 reports", lambda: find(
            app, lambda n: n.name == "Povzetek razreda" and "Poročil: 25" in (n.description or "")))
        print("summary:", summary.description)
        if "Izpuščenih datotek: 1" not in summary.description:
            fail("the broken file is not counted: " + summary.description)

        table = find(app, by(pyatspi.ROLE_TABLE, "Poročila učencev"))
        if table is None:
            fail("no table named 'Poročila učencev'")
        cells = table.queryTable()
        if (cells.nRows, cells.nColumns) != (25, 10):
            fail("table is %d x %d" % (cells.nRows, cells.nColumns))
        headers = [cells.getColumnDescription(c) for c in range(cells.nColumns)]
        if headers[0] != "Ime" or headers[9] != "Datoteka":
            fail("headers: %s" % headers)
        first = cells.getAccessibleAt(0, 0).name
        if first != "Ajda Božič 5.a":
            fail("first row in Slovenian order is %r" % first)

        skipped = find(app, by(pyatspi.ROLE_LIST, "Izpuščene datoteke"))
        if skipped is None or skipped.childCount != 1:
            fail("the skipped list is not there or not one item long")
        item = skipped.getChildAtIndex(0).name
        if not item.endswith("zapiski.pdf: datoteka je poškodovana ali ni PDF"):
            fail("skipped item: %r" % item)
        chart = find(app, lambda n: n.name == "Graf ocen")
        if chart is None or "Odlično (5):" not in chart.description:
            fail("the grade chart says nothing to a screen reader")
        for role, name in [(pyatspi.ROLE_PUSH_BUTTON, "Izberi mapo s poročili"),
                           (pyatspi.ROLE_PUSH_BUTTON, "Izvozi CSV")]:
            if find(app, by(role, name)) is None:
                fail("no %s named %r" % (role, name))

        window = wait_for("the window on X", lambda: xdotool(display, "search", "--name", TITLE).split())[0]
        if SCREENSHOT:
            subprocess.run(["import", "-display", display, "-window", window, SCREENSHOT], check=True)

        # Export with the keyboard alone: Alt+C, a name typed into the save dialog, Enter.
        xdotool(display, "windowfocus", "--sync", window)
        xdotool(display, "key", "alt+c")
        wait_for("the save dialog", lambda: find(app, by(pyatspi.ROLE_DIALOG, "Izvozi CSV")))
        csv = os.path.join(folder, "izvoz.csv")
        time.sleep(0.3)
        xdotool(display, "key", "ctrl+a")
        xdotool(display, "type", "--delay", "20", csv)
        xdotool(display, "key", "Return")
        wait_for("the CSV on disk", lambda: os.path.exists(csv))
        with open(csv, "rb") as f:
            data = f.read()
        if not data.startswith(b"\xef\xbb\xbf") or data.count(b"\r\n") != 26:
            fail("the CSV is not the class: %r" % data[:200])

        # Ctrl+Q closes the program.
        xdotool(display, "windowfocus", "--sync", window)
        xdotool(display, "key", "ctrl+q")
        if program.wait(timeout=20) != 0:
            fail("the program did not end cleanly")
        print("real desktop: ok")
    finally:
        if program.poll() is None:
            program.kill()
        xvfb.terminate()
        xvfb.wait()


if __name__ == "__main__":
    main()
