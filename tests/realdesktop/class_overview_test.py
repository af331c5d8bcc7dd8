# SPDX-License-Identifier: GPL-3.0-or-later
"""The class overview on the real desktop: started on a folder of 25 real
reports and one broken file, what a screen reader gets is read from the
accessibility bus (summary, table, skipped list, grade chart, buttons), the
CSV is exported with real key presses through the real save dialog, a
second export under the same name is refused, and Ctrl+Q ends the program.

KVIZOMAT_MAKE_CLASS names the tool that writes the class folder.
"""

import os
import subprocess

import desktop

TITLE = "Kvizomat – pregled razreda"


def run(d, args):
    folder = os.path.join(d.scratch, "5a")
    subprocess.run([os.environ["KVIZOMAT_MAKE_CLASS"], folder, "25"], check=True)
    with open(os.path.join(folder, "zapiski.pdf"), "w") as f:
        f.write("to ni PDF\n")

    app = d.launch([args.program, folder])
    main = d.wait_for_window(app, lambda w: w.get_name() == TITLE, "the overview window")
    summary = d.wait_for_widget(
        main, "the summary of 25 reports", name="Povzetek razreda",
        where=lambda a: "Poročil: 25" in (a.get_description() or ""))
    d.expect("Izpuščenih datotek: 1" in summary.get_description(),
             f"the broken file is counted: {summary.get_description()!r}")

    table = d.wait_for_widget(main, role="table", name="Poročila učencev")
    cells = table.get_table_iface()
    d.expect((cells.get_n_rows(), cells.get_n_columns()) == (25, 10),
             f"the table is 25 x 10, not {cells.get_n_rows()} x {cells.get_n_columns()}")
    headers = [cells.get_column_description(c) for c in range(cells.get_n_columns())]
    d.expect(headers[0] == "Ime" and headers[9] == "Datoteka", f"column headers: {headers}")
    first = cells.get_accessible_at(0, 0).get_name()
    d.expect(first == "Ajda Božič 5.a", f"the first pupil in Slovenian order: {first!r}")

    skipped = d.wait_for_widget(main, role="list", name="Izpuščene datoteke")
    items = desktop.children(skipped)
    d.expect(len(items) == 1 and items[0].get_name().endswith(
        "zapiski.pdf: datoteka je poškodovana ali ni PDF"),
        f"the skipped list: {[i.get_name() for i in items]}")
    chart = d.wait_for_widget(main, name="Graf ocen")
    d.expect("Odlično (5):" in chart.get_description(), "the grade chart speaks its counts")
    for name in ("Izberi mapo s poročili", "Izvozi CSV"):
        d.wait_for_widget(main, role="push button", name=name)
    d.screenshot("class")

    # Export with the keyboard alone: Alt+C, a name typed into the save dialog, Enter.
    window = d.focus_x_window(app)
    csv = os.path.join(d.scratch, "izvoz.csv")
    for attempt in ("first", "again"):
        d.keys("alt+c")
        d.wait_for_window(app, lambda w: w.get_name() == "Izvozi CSV", "the save dialog")
        d.focus_x_window(app, exclude=(window,))
        d.keys("ctrl+a")
        d.type_text(csv)
        d.keys("Return")
        if attempt == "first":
            d.wait_for(lambda: os.path.exists(csv), "the CSV on disk")
            with open(csv, "rb") as f:
                data = f.read()
            d.expect(data.startswith(b"\xef\xbb\xbf") and data.count(b"\r\n") == 26,
                     f"the CSV holds the class: {data[:120]!r}")
            d.wait_for(lambda: not any(w.get_name() == "Izvozi CSV" for w in d.windows(app)),
                       "the save dialog to close")
            d.focus_x_window(app)
        else:
            # The same name again: refused in a message box, the file kept.
            box = d.wait_for_window(app, lambda w: any(
                "že obstaja" in (a.get_name() or "") for a in desktop.find_all(d, w, role="label")),
                "the refusal")
            d.expect(box is not None, "a refusal is shown")
            with open(csv, "rb") as f:
                d.expect(f.read() == data, "the first CSV is left as it was")
            d.focus_x_window(app, exclude=(window,))
            d.keys("Return")
            d.wait_for(lambda: [w.get_name() for w in d.windows(app)] == [TITLE], "the message box to close")

    d.focus_x_window(app)
    d.keys("ctrl+q")
    d.expect(app.wait_exit() == 0, "the program ends cleanly")


if __name__ == "__main__":
    desktop.main(run)
