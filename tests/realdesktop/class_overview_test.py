# SPDX-License-Identifier: GPL-3.0-or-later
"""The class overview on the real desktop: started on a folder of 25 real
reports, a copy of one of them and one broken file, what a screen reader gets
is read from the accessibility bus (summary, table, skipped list with the
copy, grade chart, operations chart, buttons); class 5.a is picked out with
the keyboard and the summary and the operations chart follow; the CSV of that
class is exported with real key presses through the real save dialog, which
proposes the teacher's Documents folder, not the pupils' one, a second export
under the same name is refused, "Samo zadnji poskus" (on at first) is turned
off, and Ctrl+Q ends the program, which has kept both choices in the
teacher's settings.

KVIZOMAT_MAKE_CLASS names the tool that writes the class folder.
"""

import os
import shutil
import subprocess

import desktop

TITLE = "Kvizomat – pregled razreda"


def run(d, args):
    folder = os.path.join(d.scratch, "5a")
    subprocess.run([os.environ["KVIZOMAT_MAKE_CLASS"], folder, "25"], check=True)
    with open(os.path.join(folder, "zapiski.pdf"), "w") as f:
        f.write("to ni PDF\n")
    shutil.copy(os.path.join(folder, "Ana Novak 5.a.pdf"), os.path.join(folder, "Ana Novak 5.a - kopija.pdf"))

    # The teacher's own home, with a Documents folder and settings of its own.
    home = os.path.join(d.scratch, "ucitelj")
    documents = os.path.join(home, "Documents")
    os.makedirs(documents)
    config = os.path.join(home, ".config")
    app = d.launch([args.program, folder], env={"HOME": home, "XDG_CONFIG_HOME": config})
    main = d.wait_for_window(app, lambda w: w.get_name() == TITLE, "the overview window")
    summary = d.wait_for_widget(
        main, "the summary of 25 reports", name="Povzetek razreda",
        where=lambda a: "25 učencev, 25 poročil" in (a.get_description() or ""))
    d.expect("Izpuščenih datotek: 1" in summary.get_description()
             and "Kopij: 1" in summary.get_description(),
             f"the broken file and the copy are counted: {summary.get_description()!r}")

    table = d.wait_for_widget(main, role="table", name="Poročila učencev")
    cells = table.get_table_iface()
    d.expect((cells.get_n_rows(), cells.get_n_columns()) == (25, 15),
             f"the table is 25 x 15, not {cells.get_n_rows()} x {cells.get_n_columns()}")
    headers = [cells.get_column_description(c) for c in range(cells.get_n_columns())]
    d.expect(headers[:2] == ["Ime", "Razred"] and headers[14] == "Datoteka", f"column headers: {headers}")
    first = cells.get_accessible_at(0, 0).get_name()
    d.expect(first == "Ajda Božič 5.a", f"the first pupil in Slovenian order: {first!r}")
    # Ajda answered nothing right: each operation's share is under the
    # grade-2 limit, and a screen reader hears that in words, not as a colour.
    weak = [cells.get_accessible_at(0, c).get_name() for c in range(8, 12)]
    d.expect(all(w == "0,00 %, pod mejo za oceno zadostno (45 %)" for w in weak),
             f"the weak shares are said in words: {weak}")
    d.wait_for_widget(main, role="list", name="Niso oddali")
    d.wait_for_widget(main, role="list", name="Odgovori, ki se ujemajo z napako v postopku")

    skipped = d.wait_for_widget(main, role="list", name="Izpuščene datoteke")
    items = desktop.children(skipped)
    names = [i.get_name() for i in items]
    d.expect(len(items) == 2 and names[0].endswith("zapiski.pdf: datoteka je poškodovana ali ni PDF")
             and names[1].endswith("Ana Novak 5.a - kopija.pdf: kopija poročila »" + folder + "/Ana Novak 5.a.pdf«"),
             f"the skipped list: {names}")
    chart = d.wait_for_widget(main, name="Graf ocen")
    d.expect("Odlično (5):" in chart.get_description(), "the grade chart speaks its counts")
    operations = d.wait_for_widget(main, name="Graf računskih operacij")
    whole_class = operations.get_description()
    d.expect(whole_class.startswith("Seštevanje: zgornji račun ") and "; Deljenje: zgornji račun " in whole_class,
             f"the operations chart speaks its shares: {whole_class!r}")
    for name in ("Izberi mapo s poročili", "Izvozi CSV", "Odpri seznam razreda", "Izvozi za spletno učilnico"):
        d.wait_for_widget(main, role="push button", name=name)
    d.screenshot("class")

    # Class 5.a alone, from the keyboard: Alt+R to the class box, Down to the
    # first class. The summary and the operations chart follow the table.
    d.focus_x_window(app)
    d.keys("alt+r")
    d.keys("Down")
    latest = d.wait_for_widget(main, role="check box", name="Samo zadnji poskus vsakega učenca")
    d.expect(desktop.has_state(d, latest, "checked"), "each pupil's latest attempt only, at first")
    d.wait_for(lambda: "13 učencev, 13 poročil od 25" in (summary.get_description() or ""),
               "the summary of class 5.a")
    d.wait_for(lambda: cells.get_n_rows() == 13, "the 13 rows of class 5.a")
    d.expect(all(cells.get_accessible_at(r, 1).get_name() == "5.a" for r in range(13)),
             "only class 5.a is listed")
    d.wait_for(lambda: operations.get_description() != whole_class, "the operations chart of class 5.a")
    d.screenshot("class-5a")

    # Enter on a row opens that pupil's page; Escape closes it.
    window = d.focus_x_window(app)
    for _ in range(6):
        if desktop.has_state(d, table, "focused"):
            break
        d.keys("Tab")
    d.expect(desktop.has_state(d, table, "focused"), "Tab reaches the table")
    d.keys("Return")
    page = d.wait_for_window(app, lambda w: (w.get_name() or "").endswith(" – poskusi"), "the pupil's page")
    d.wait_for_widget(page, role="table", name="Poskusi učenca")
    d.wait_for_widget(page, role="list", name="Napačni odgovori")
    d.wait_for_widget(page, role="push button", name="Odpri izbrano poročilo")
    d.screenshot("pupil-page")
    d.focus_x_window(app, exclude=(window,))
    d.keys("Escape")
    d.wait_for(lambda: [w.get_name() for w in d.windows(app)] == [TITLE], "the pupil's page to close")

    # Export with the keyboard alone: Alt+C, a name typed into the save dialog, Enter.
    window = d.focus_x_window(app)
    csv = os.path.join(d.scratch, "izvoz.csv")
    for attempt in ("first", "again"):
        d.keys("alt+c")
        dialog = d.wait_for_window(app, lambda w: w.get_name() == "Izvozi CSV", "the save dialog")
        if attempt == "first":
            texts = [desktop.text_of(a) for a in desktop.find_all(d, dialog, role="text")]
            d.expect("pregled razreda.csv" in texts, f"the proposed name: {texts}")
            looking_in = [a.get_name() for a in desktop.find_all(d, dialog, role="combo box")]
            d.expect(any(documents in (n or "") for n in looking_in),
                     f"the dialog opens in the teacher's Documents, not in the pupils' folder: {looking_in}")
        d.focus_x_window(app, exclude=(window,))
        d.keys("ctrl+a")
        d.type_text(csv)
        d.keys("Return")
        if attempt == "first":
            d.wait_for(lambda: os.path.exists(csv), "the CSV on disk")
            with open(csv, "rb") as f:
                data = f.read()
            rows = data.decode("utf-8-sig").split("\r\n")[1:-1]
            d.expect(data.startswith(b"\xef\xbb\xbf") and len(rows) == 13
                     and all(r.split(";")[10] == "5.a" for r in rows),
                     f"the CSV holds class 5.a as shown: {data[:200]!r}")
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
    d.keys("alt+z")
    d.wait_for(lambda: not desktop.has_state(d, latest, "checked"), "every attempt shown")
    d.keys("ctrl+q")
    d.expect(app.wait_exit() == 0, "the program ends cleanly")
    with open(os.path.join(config, "kvizomat", "kvizomat-pregled.conf")) as f:
        kept = f.read()
    d.expect("latestAttemptOnly=false" in kept and f"exportFolder={d.scratch}" in kept,
             f"the teacher's choices are kept: {kept!r}")


if __name__ == "__main__":
    desktop.main(run)
