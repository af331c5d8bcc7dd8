# SPDX-License-Identifier: GPL-3.0-or-later
"""The class overview with Orca: started on a folder of a few real reports,
the teacher hears the summary (pupils and reports, class average), each cell of the
table with its column's header while moving through it, and with Tab the
descriptions of the grade chart and of the operations chart.

KVIZOMAT_MAKE_CLASS names the tool that writes the class folder.
"""

import os
import re
import subprocess

import desktop
import screenreader

TITLE = "Kvizomat – pregled razreda"


def run(d, args):
    folder = os.path.join(d.scratch, "5a")
    subprocess.run([os.environ["KVIZOMAT_MAKE_CLASS"], folder, "4"], check=True)
    with screenreader.Orca(d) as orca:
        try:
            listen(d, args, orca, folder)
        finally:
            with open(os.path.join(d.artifacts, "transcript.txt"), "w") as out:
                out.write("\n".join(orca.said()) + "\n")


def listen(d, args, orca, folder):
    app = d.launch([args.program, folder])
    main = d.wait_for_window(app, lambda w: w.get_name() == TITLE, "the overview window")
    table = d.wait_for_widget(main, role="table", name="Poročila učencev")
    cells = table.get_table_iface()
    d.wait_for(lambda: cells.get_n_rows() == 4, "the four reports in the table")
    d.focus_x_window(app)

    # The table has the focus: its name, then the summary with it.
    orca.wait_said(lambda s: s.startswith("Poročila učencev"), "the table", since=0)
    orca.wait_said(lambda s: re.search(r"4 učenci, 4 poročila\s+Povprečje razreda: \d+,\d\d %", s),
                   "the summary (pupils and reports, class average)", since=0)

    # Moving through the table: each cell with its column's header.
    headers = [cells.get_column_description(c) for c in range(cells.get_n_columns())]
    mark = orca.mark()
    d.keys("Down")
    orca.wait_said(lambda s: cells.get_accessible_at(1, 0).get_name() in s, "the second row", since=mark)
    # On to each operation's share (columns 8 to 11, headed by the
    # operation's sign): a share under the grade-2 limit is heard in words
    # ("pod mejo za oceno zadostno"), since its colour is not.
    for column in range(1, 12):
        mark = orca.mark()
        d.keys("Right")
        cell = cells.get_accessible_at(1, column).get_name()
        if column < 8:
            heard = orca.wait_said(lambda s: headers[column] in s, f"the header '{headers[column]}'", since=mark)
        else:
            heard = orca.wait_said(lambda s: cell in s, f"the share '{cell}'", since=mark)
        said = " ".join(orca.said()[mark:])
        d.expect(cell in said, f"column '{headers[column]}' is heard as {said!r}, without its cell {cell!r}")
        print(f"{headers[column]}: {heard!r}")
    # Down to the third pupil, who answered nothing right: the division share
    # is heard as under the limit.
    weak = cells.get_accessible_at(2, 11).get_name()
    d.expect("pod mejo za oceno zadostno" in weak, f"the third pupil's division share is weak: {weak!r}")
    mark = orca.mark()
    d.keys("Down")
    heard = orca.wait_said(lambda s: "pod mejo za oceno zadostno" in s, "the weak share in words", since=mark)
    print(f"{headers[11]}: {heard!r}")

    # Tab on to the grade chart (heard by its heading, "Ocene"): its
    # description, the count of each grade.
    # Where the focus is comes from the bus, not from what Orca has said so
    # far: on a busy machine its speech for one Tab can arrive after the next.
    chart = re.compile(r"Nezadostno \(1\): \d+, .*Odlično \(5\): \d+")

    def focus_place():
        acc = desktop.focused(d, main)
        if acc is None:
            return None
        try:
            return (acc.get_role_name(), acc.get_name(), acc.get_description(), desktop.extents(d, acc))
        except Exception:
            return None

    place = focus_place()
    for _ in range(20):
        mark = orca.mark()
        d.keys("Tab")
        before = place
        place = d.wait_for(lambda: (lambda p: p if p is not None and p != before else None)(focus_place()),
                           "the focus to move on after Tab")
        if place[1] == "Ocene" or chart.search(place[2] or ""):
            break
    else:
        raise desktop.Failure("Tab never reached the grade chart")
    orca.wait_said(chart.search, "the grade chart's description", since=mark)

    # One Tab more: the operations chart and its description, the share of
    # points of each operation in the upper and the lower exercise.
    share = r"(\d+,\d\d %|ni podatkov)"
    operations = re.compile("; ".join(f"{name}: zgornji račun {share}, spodnji račun {share}"
                                      for name in ("Seštevanje", "Odštevanje", "Množenje", "Deljenje")))
    mark = orca.mark()
    d.keys("Tab")
    heard = orca.wait_said(operations.search, "the operations chart's description", since=mark)
    print(f"Graf računskih operacij: {heard!r}")
    d.keys("ctrl+q")
    d.expect(app.wait_exit() == 0, "the overview ends cleanly")


if __name__ == "__main__":
    desktop.main(run)
