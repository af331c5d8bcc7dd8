# SPDX-License-Identifier: GPL-3.0-or-later
"""The class overview closed while a file is being read: the folder holds a
file whose page takes hours to read, and the reader may take ten minutes a
file (KVIZOMAT_READER_SECONDS), so nothing but closing can end the reading.
Ctrl+Q, pressed while the reader works on that file, ends the program
within about a second. Then the same while a folder is being listed that
never answers, as a network share that went away: the program beside a
reader whose listing of the folder "visi" waits on a FIFO in it.

KVIZOMAT_MAKE_SLOW_PDF names the tool that writes the slow file,
KVIZOMAT_STALLING_READER the reader whose listing hangs.
"""

import errno
import os
import shutil
import subprocess
import time

import desktop

TITLE = "Kvizomat – pregled razreda"


def reader_cpu_ticks(pid):
    """The CPU time, in clock ticks, of the program's reader process, or None
    while it has none."""
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                name, rest = f.read().split(" (", 1)[1].rsplit(") ", 1)
        except (OSError, IndexError, ValueError):
            continue
        fields = rest.split()
        if name == "kvizomat-bralec" and int(fields[1]) == pid:
            return int(fields[11]) + int(fields[12])  # utime + stime
    return None


def quit_at_once(d, app, what):
    d.focus_x_window(app)
    pressed = time.monotonic()
    d.keys("ctrl+q")
    code = app.wait_exit()
    took = time.monotonic() - pressed
    print(f"Ctrl+Q to the end of the program, {what}: {took:.2f} s")
    d.expect(code == 0, f"the program ends cleanly, not with {code}")
    # About a second; loosely here, since a program waiting for its reader
    # would take ten minutes, and one waiting for the listing for ever.
    d.expect(took < 5, f"the program ended {took:.1f} s after Ctrl+Q {what}")


def fifo_has_reader(path):
    """The FIFO's writing end, opened without blocking, once its reading end
    is open (None before); held open, it keeps the reader waiting."""
    try:
        return os.open(path, os.O_WRONLY | os.O_NONBLOCK)
    except OSError as e:
        if e.errno == errno.ENXIO:
            return None
        raise


def run(d, args):
    folder = os.path.join(d.scratch, "razred")
    os.makedirs(folder)
    subprocess.run([os.environ["KVIZOMAT_MAKE_SLOW_PDF"], os.path.join(folder, "vejitev.pdf")], check=True)

    app = d.launch([args.program, folder], env={"KVIZOMAT_READER_SECONDS": "600"})
    d.wait_for_window(app, lambda w: w.get_name() == TITLE, "the overview window")
    # The reader is deep in the file once it has spent a quarter of a second on it.
    d.wait_for(lambda: (reader_cpu_ticks(app.pid) or 0) >= os.sysconf("SC_CLK_TCK") // 4,
               "the reader to work on the slow file")
    d.screenshot("reading")
    quit_at_once(d, app, "while a file is read")

    # The program and the reader side by side (the program starts the reader
    # beside it), the reader one whose listing of "visi" hangs.
    programs = os.path.join(d.scratch, "program")
    os.makedirs(programs)
    program = shutil.copy(args.program, programs)
    shutil.copy(os.environ["KVIZOMAT_STALLING_READER"], os.path.join(programs, "kvizomat-bralec"))
    hung = os.path.join(d.scratch, "visi")
    os.makedirs(hung)
    fifo = os.path.join(hung, "cev")
    os.mkfifo(fifo)
    app = d.launch([program, hung], name="kvizomat-pregled-visi")
    main = d.wait_for_window(app, lambda w: w.get_name() == TITLE, "the overview window")
    writer = d.wait_for(lambda: fifo_has_reader(fifo), "the listing of the folder to hang")
    try:
        d.wait_for_widget(main, role="push button", name="Prekliči branje")
        d.screenshot("listing")
        quit_at_once(d, app, "while a folder is listed")
    finally:
        os.close(writer)


if __name__ == "__main__":
    desktop.main(run)
