# SPDX-License-Identifier: GPL-3.0-or-later
"""The class overview closed while a file is being read: the folder holds a
file whose page takes hours to read, and the reader may take ten minutes a
file (KVIZOMAT_READER_SECONDS), so nothing but closing can end the reading.
Ctrl+Q, pressed while the reader works on that file, ends the program
within about a second.

KVIZOMAT_MAKE_SLOW_PDF names the tool that writes the slow file.
"""

import os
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

    d.focus_x_window(app)
    pressed = time.monotonic()
    d.keys("ctrl+q")
    code = app.wait_exit()
    took = time.monotonic() - pressed
    print(f"Ctrl+Q to the end of the program: {took:.2f} s")
    d.expect(code == 0, f"the program ends cleanly, not with {code}")
    # About a second; loosely here, since a program waiting for its reader
    # would take ten minutes.
    d.expect(took < 5, f"the program ended {took:.1f} s after Ctrl+Q")


if __name__ == "__main__":
    desktop.main(run)
