# SPDX-License-Identifier: GPL-3.0-or-later
"""Where a pupil on a real desktop, with the program in Slovenian, could do
damage or get stuck:

- the prompt in the name box is selected, so typing replaces it: when the
  window opens, when Tab brings the focus back and after a refused Start;
- Enter and the keypad's Enter press the focused "Začni" button;
- four partial products show whole in their box, a fifth behind a scroll bar;
- the save dialog's file list is read-only (Delete and its context menu leave
  reports and folders alone) and every text in it is Slovenian;
- the save dialog opens again where the pupil last confirmed a name.
"""

import os

import desktop
import pupil
from desktop import children, extents, find_one, has_state, text_of
from pupil import FILE_EXISTS, PROMPT, REFUSAL, dismiss_with_enter, wait_for_message

# Room for the window at twice the scale.
SCREEN = "2048x1536x24"

SLOVENIAN = {"LANG": "sl_SI.UTF-8", "LC_ALL": "sl_SI.UTF-8"}
LOWER_PRODUCTS = "Delni zmnožki drugega množenja"
UPPER_PRODUCTS = "Delni zmnožki prvega množenja"

# Texts of the toolkit's file dialog that must not reach a Slovenian pupil.
ENGLISH = {
    "Folder", "Drive", "File", "Files", "Sidebar", "List of places and bookmarks", "Look in:",
    "File name:", "Files of type:", "Save", "Save As", "Cancel", "Back", "Forward",
    "Parent Directory", "Create New Folder", "List View", "Detail View", "Name", "Size", "Type",
    "Date Modified", "Computer", "Rename", "Delete", "Show hidden files", "New Folder",
}


def descendants(acc):
    """Everything under acc, the children of text boxes and buttons included."""
    for child in children(acc):
        yield child
        yield from descendants(child)


def all_texts(acc):
    out = set()
    for a in [acc, *descendants(acc)]:
        try:
            out.update(t.replace("&", "") for t in (a.get_name(), a.get_description()) if t)
        except Exception:
            continue
    return out


def selection(box):
    text = box.get_text_iface()
    if text.get_n_selections() < 1:
        return None
    r = text.get_selection(0)
    return r.start_offset, r.end_offset


def click(d, acc, button="1", repeat=1):
    x, y, w, h = extents(d, acc)
    d.xdotool("mousemove", "--sync", str(x + w // 2), str(y + h // 2))
    d.xdotool("click", "--repeat", str(repeat), "--delay", "80", button)
    # Back to the corner, so no tooltip appears (and no menu entry is hovered).
    d.xdotool("mousemove", "0", "0")


def dialogs(d, app):
    """The program's dialogs and message boxes on screen."""
    return [w for w in d.windows(app) if w.get_role_name() in ("dialog", "alert")]


def ink_rows(d, shot, box, scale):
    """Runs of screen pixel rows inside a text box that hold blue digits, as
    (first, last) rows relative to the box. The bus gives the box's place in
    the program's own units; the screen has scale times as many pixels."""
    x, y, w, h = (v * scale for v in box)
    rows = d.pixels(shot, x, y, w, h)
    inked = [any(pupil.is_blue(*pixel) for pixel in row) for row in rows]
    runs, start = [], None
    for i, on in enumerate(inked + [False]):
        if on and start is None:
            start = i
        elif not on and start is not None:
            runs.append((start, i - 1))
            start = None
    return runs


def type_lines(d, lines):
    d.keys("ctrl+a")
    for n, line in enumerate(lines):
        if n:
            d.keys("Return")
        d.type_text(line)


def scroll_bar_showing(d, box):
    return any(a.get_role_name() == "scroll bar" and has_state(d, a, "showing")
               for a in descendants(box))


def launch(d, config, scale=1):
    env = {**SLOVENIAN, "XDG_CONFIG_HOME": config}
    if scale != 1:
        env["QT_SCALE_FACTOR"] = str(scale)
    return pupil.launch(d, d.program, env)


def tab_to_start(d, window):
    """Tab from the name box to "Začni"; returns the button."""
    d.keys("Tab")
    start = d.wait_for_widget(window, role="push button", name="Začni")
    d.wait_for(lambda: has_state(d, start, "focused"), "Tab to reach Začni")
    return start


def press_start(d, check, window, key, what):
    """Tab to "Začni" and a key on it; a key that does not start the sheet
    is a failure, and a click starts it instead."""
    start = tab_to_start(d, window)
    d.keys(key)
    sheet = find_one(d, window, name=pupil.SHEET)
    try:
        d.wait_for(lambda: has_state(d, sheet, "showing"), f"{what} on Začni", timeout=8)
    except desktop.Failure:
        check(False, f"{what} on the focused Začni button did not start the sheet")
        click(d, start)
        d.wait_for(lambda: has_state(d, sheet, "showing"), "the sheet after a click")


def type_over_prompt(d, check, name_box, when):
    """The prompt is selected, so a name typed at once replaces it."""
    check(selection(name_box) == (0, len(PROMPT)), f"the prompt is not selected {when}: {selection(name_box)}")
    d.type_text("bor krajnc 4.b")
    d.wait_for(lambda: text_of(name_box).endswith("4.b"), "the typed name")
    check(text_of(name_box) == "bor krajnc 4.b", f"typing {when} left {text_of(name_box)!r}")


def first_run(d, check, config):
    """Typing at once, Tab back and forth, Enter on "Začni"."""
    app, window, main_x, name_box = launch(d, config)
    type_over_prompt(d, check, name_box, "when the window opens")

    tab_to_start(d, window)
    d.keys("shift+Tab")
    d.wait_for(lambda: has_state(d, name_box, "focused"), "Shift+Tab back to the name box")
    d.type_text("ana")
    d.wait_for(lambda: text_of(name_box).endswith("ana"), "the typed name")
    check(text_of(name_box) == "ana", f"typing after Shift+Tab left {text_of(name_box)!r}")

    press_start(d, check, window, "Return", "Enter")
    d.keys("alt+i")
    d.expect(app.wait_exit() == 0, "the program did not end on Izhod")


def check_partial_products(d, check, window, scale):
    for name, lines in ((LOWER_PRODUCTS, ["89334", "178668", "268002", "357336"]),
                        (UPPER_PRODUCTS, ["1734", "2601", "3468"])):
        box = find_one(d, window, role="text", name=name)
        box.get_component_iface().grab_focus()
        d.wait_for(lambda: has_state(d, box, "focused"), f"the focus in '{name}'")
        type_lines(d, lines)
        d.wait_for(lambda: text_of(box) == "\n".join(lines), f"the lines in '{name}'")
        shot = d.screenshot(f"{len(lines)}-partial-products-scale{scale}")
        where = extents(d, box)
        runs = ink_rows(d, shot, where, scale)
        print(f"scale {scale}, '{name}' {where[2]}x{where[3]}: digit rows {runs}")
        check(len(runs) == len(lines),
              f"at scale {scale} '{name}' shows {len(runs)} of its {len(lines)} lines")
        heights = {b - a for a, b in runs}
        check(len(heights) == 1,
              f"at scale {scale} a line of '{name}' is cut: ink heights {sorted(heights)}")
        check(runs and runs[0][0] > scale and runs[-1][1] < (where[3] - 2) * scale,
              f"at scale {scale} the lines of '{name}' touch its edge: {runs}")
        check(not scroll_bar_showing(d, box),
              f"at scale {scale} '{name}' shows a scroll bar for {len(lines)} lines")

    # A fifth line scrolls, and the box shows that there is more.
    box = find_one(d, window, role="text", name=LOWER_PRODUCTS)
    box.get_component_iface().grab_focus()
    d.wait_for(lambda: has_state(d, box, "focused"), "the focus in the lower partial products")
    d.keys("ctrl+End", "Return")
    d.type_text("5")
    d.wait_for(lambda: text_of(box).endswith("\n5"), "a fifth line")
    try:
        d.wait_for(lambda: scroll_bar_showing(d, box), "a scroll bar for the fifth line", timeout=5)
    except desktop.Failure:
        check(False, f"at scale {scale} a fifth partial product scrolled without a scroll bar")
    d.screenshot(f"5-partial-products-scale{scale}")


def twice_the_scale_run(d, check, config):
    """The partial products at twice the scale, in the same stored box."""
    app, window, main_x, name_box = launch(d, config, scale=2)
    d.type_text("ana")
    d.keys("Return")
    sheet = find_one(d, window, name=pupil.SHEET)
    d.wait_for(lambda: has_state(d, sheet, "showing"), "the sheet at twice the scale")
    check_partial_products(d, check, window, scale=2)
    d.keys("alt+i")
    d.expect(app.wait_exit() == 0, "the program did not end on Izhod")


def tree_cell(d, dialog, name):
    return d.wait_for_widget(dialog, f"'{name}' in the file list", role="table cell", name=name,
                             showing=True)


def new_texts(d, app, *known):
    """The texts of the program's windows other than the known ones."""
    seen = set().union(*(all_texts(w) for w in dialogs(d, app)))
    return sorted(seen - set().union(*(all_texts(w) for w in known)))


def say_yes_to_a_question(d, check, app, window, dialog, before, what):
    """A pupil who says yes to whatever comes: a question that opens after
    `what` (more dialogs than `before`) is a failure, and is answered "Da"."""
    try:
        d.wait_for(lambda: len(dialogs(d, app)) > before, f"a question after {what}", timeout=3)
        asked = new_texts(d, app, window, dialog)
        d.keys("alt+d")
        check(False, f"{what} asked: {asked}")
        d.wait_for(lambda: len(dialogs(d, app)) == before, "the question to close")
    except desktop.Failure:
        pass


def press_delete_on(d, check, app, window, dialog, name, path):
    click(d, tree_cell(d, dialog, name))
    before = len(dialogs(d, app))
    d.keys("Delete")
    say_yes_to_a_question(d, check, app, window, dialog, before, f"Delete on '{name}'")
    check(os.path.exists(path), f"Delete in the save dialog removed '{name}'")


def run(d, args):
    check = d.check
    d.program = args.program
    config = os.path.join(d.runtime, "config")
    os.makedirs(config)
    scratch = d.scratch
    for folder, files in (("razred", ["Bor Krajnc 4.b.pdf", "Cene Kos 4.b.pdf"]),
                          ("stari", ["Dan Mlakar 4.a.pdf"]), ("arhiv", ["Fran Novak 4.a.pdf"]),
                          ("", ["Eva Zupan 4.b.pdf"])):
        os.makedirs(os.path.join(scratch, folder), exist_ok=True)
        for name in files:
            with open(os.path.join(scratch, folder, name), "wb") as f:
                f.write(b"report of another pupil")

    first_run(d, check, config)
    twice_the_scale_run(d, check, config)

    # After a refused Start the prompt is selected again.
    app, window, main_x, name_box = launch(d, config)
    d.keys("Return")
    dismiss_with_enter(d, app, wait_for_message(d, app, window, REFUSAL), main_x)
    d.focus_x_window(app)
    d.wait_for(lambda: has_state(d, name_box, "focused"), "the focus back in the name box")
    type_over_prompt(d, check, name_box, "after the refusal")

    # The keypad's Enter on the focused "Začni".
    press_start(d, check, window, "KP_Enter", "the keypad's Enter")

    check_partial_products(d, check, window, scale=1)

    # The save dialog: a detailed list, Slovenian throughout, nothing deleted.
    proposal = text_of(name_box) + ".pdf"
    d.keys("alt+z")
    dialog = pupil.wait_for_save_dialog(d, app, proposal)
    click(d, d.wait_for_widget(dialog, role="push button", name="Prikaz podrobnosti"))
    tree_cell(d, dialog, "Eva Zupan 4.b.pdf")
    d.screenshot("save-dialog")
    english = all_texts(dialog) & ENGLISH
    check(not english, f"English in the save dialog: {sorted(english)}")
    check(find_one(d, dialog, role="table cell", name="Mapa") is not None,
          "no folder is listed as 'Mapa'")

    press_delete_on(d, check, app, window, dialog, "Eva Zupan 4.b.pdf",
                    os.path.join(scratch, "Eva Zupan 4.b.pdf"))
    press_delete_on(d, check, app, window, dialog, "stari", os.path.join(scratch, "stari"))
    check(os.path.exists(os.path.join(scratch, "stari", "Dan Mlakar 4.a.pdf")),
          "a report inside a folder was deleted")

    # The context menu of a listed folder: popups are not on the accessibility
    # bus, so the pupil's keys go down the menu to its second entry ("Izbriši"
    # where it can be chosen) and choose it.
    before = len(dialogs(d, app))
    click(d, tree_cell(d, dialog, "arhiv"), button="3")
    d.xdotool("sleep", "0.5")
    d.screenshot("save-dialog-context-menu")
    d.keys("Down", "Down", "Return")
    say_yes_to_a_question(d, check, app, window, dialog, before, "the context menu's second entry")
    check(os.path.exists(os.path.join(scratch, "arhiv", "Fran Novak 4.a.pdf")),
          "the context menu deleted a folder of reports")

    # A name confirmed in another folder is refused there; the next dialog
    # opens in that folder.
    click(d, tree_cell(d, dialog, "razred"), repeat=2)
    tree_cell(d, dialog, "Cene Kos 4.b.pdf")
    file_name = find_one(d, dialog, role="text", name="Ime datoteke:")
    click(d, file_name)
    d.keys("ctrl+a")
    d.type_text("Bor Krajnc 4.b.pdf")
    d.keys("Return")
    dismiss_with_enter(d, app, wait_for_message(d, app, window, FILE_EXISTS), main_x)
    with open(os.path.join(scratch, "razred", "Bor Krajnc 4.b.pdf"), "rb") as f:
        check(f.read() == b"report of another pupil", "the refused report was changed")

    d.focus_x_window(app)
    d.keys("alt+z")
    dialog = pupil.wait_for_save_dialog(d, app, proposal, "the save dialog again")
    look_in = find_one(d, dialog, role="combo box", where=lambda a: a.get_name().startswith("/"))
    folder = look_in.get_name() if look_in is not None else None
    check(folder == os.path.join(scratch, "razred"), f"the dialog opened again in {folder}")
    pupil.save_as(d, app, main_x, "porocilo.pdf")
    d.expect(app.wait_exit() == 0, "the program did not end after saving")
    saved = [p for p in (os.path.join(scratch, "razred", "porocilo.pdf"),
                         os.path.join(scratch, "porocilo.pdf")) if os.path.exists(p)]
    check(saved == [os.path.join(scratch, "razred", "porocilo.pdf")], f"the report went to {saved}")
    for path in ("Eva Zupan 4.b.pdf", "stari/Dan Mlakar 4.a.pdf", "arhiv/Fran Novak 4.a.pdf",
                 "razred/Cene Kos 4.b.pdf"):
        check(os.path.exists(os.path.join(scratch, path)), f"{path} is gone")


if __name__ == "__main__":
    desktop.main(run, screen=SCREEN)
