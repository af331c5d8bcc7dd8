# SPDX-License-Identifier: GPL-3.0-or-later
"""The pupil's window on the real desktop: its words (window name, prompt,
messages, the names of the labels and answer boxes) and the steps every
pupil test takes (start and focus the window, wait for a message and close
it with Enter, wait for the save dialog, type a file name into it).
"""

import desktop
from desktop import find_one, has_state, text_of

WINDOW = "Kvizomat – Osnovne računske operacije z naravnimi števili"
NAME_BOX = "Ime, priimek in razred"
PROMPT = "vnesi !!!"
REFUSAL = "Vnesi ime, priimek in razred!"
FILE_EXISTS = "Datoteka s tem imenom že obstaja! Prosim, določite drugo ime."
SHEET = "Naloge"

# The operand labels by what they are.
LABELS = {
    "add01": "Prvi seštevanec prvega seštevanja", "add02": "Drugi seštevanec prvega seštevanja",
    "sub01": "Zmanjševanec prvega odštevanja", "sub02": "Odštevanec prvega odštevanja",
    "mul01": "Faktorja prvega množenja",
    "div01": "Deljenec prvega deljenja", "div02": "Delitelj prvega deljenja",
    "add11": "Prvi seštevanec drugega seštevanja", "add12": "Drugi seštevanec drugega seštevanja",
    "sub11": "Zmanjševanec drugega odštevanja", "sub12": "Odštevanec drugega odštevanja",
    "mul11": "Faktorja drugega množenja",
    "div11": "Deljenec drugega deljenja", "div12": "Delitelj drugega deljenja",
}

# The answer boxes in Tab order, each with the exercise it belongs to.
BOXES = [
    ("Vsota prvega seštevanja", "add0"), ("Razlika prvega odštevanja", "sub0"),
    ("Delni zmnožki prvega množenja", "mul0"), ("Zmnožek prvega množenja", "mul0"),
    ("Količnik prvega deljenja", "div0"), ("Ostanek prvega deljenja", "div0"),
    ("Vsota drugega seštevanja", "add1"), ("Razlika drugega odštevanja", "sub1"),
    ("Delni zmnožki drugega množenja", "mul1"), ("Zmnožek drugega množenja", "mul1"),
    ("Količnik drugega deljenja", "div1"), ("Ostanek drugega deljenja", "div1"),
]


def exercises(heard):
    """Each exercise in words, from what its labels are heard as (LABELS'
    keys): what an answer box's description must say."""
    return {
        "add0": f"{heard['add01']} {heard['add02']}", "add1": f"{heard['add11']} {heard['add12']}",
        "sub0": f"{heard['sub01']} {heard['sub02']}", "sub1": f"{heard['sub11']} {heard['sub12']}",
        "mul0": heard["mul01"], "mul1": heard["mul11"],
        "div0": f"{heard['div01']} deljeno z {heard['div02']}",
        "div1": f"{heard['div11']} deljeno z {heard['div12']}",
    }


def is_blue(r, g, b):
    """The ink of the sheet's heading and of the answers."""
    return b >= 160 and r <= 110 and g <= 110


def blue_box(d, shot, x, y, width, height):
    """Bounding box (left, top, right, bottom) of the blue pixels in a
    rectangle of a screenshot, in screen coordinates, or None."""
    hits = [(cx, cy) for cy, row in enumerate(d.pixels(shot, x, y, width, height))
            for cx, (r, g, b) in enumerate(row) if is_blue(r, g, b)]
    if not hits:
        return None
    xs = [p[0] for p in hits]
    ys = [p[1] for p in hits]
    return x + min(xs), y + min(ys), x + max(xs), y + max(ys)


def launch(d, program, env=None):
    """Starts the program and waits until its name box has the focus;
    returns the app, its main window, the window's X id and the name box."""
    app = d.launch([program], name="kvizomat", env=env)
    window = d.wait_for_window(app, lambda w: w.get_name().startswith("Kvizomat"), "the main window")
    main_x = d.focus_x_window(app)
    name_box = d.wait_for_widget(window, role="text", name=NAME_BOX)
    d.wait_for(lambda: has_state(d, name_box, "focused"), "the name box to have the focus")
    return app, window, main_x, name_box


def wait_for_message(d, app, main_window, text, timeout=desktop.WAIT_SECONDS):
    """A message box of the program showing text; returns it."""
    def has_text(w):
        return w.get_name() != main_window.get_name() and find_one(
            d, w, where=lambda a: a.get_name() == text or text_of(a) == text) is not None
    return d.wait_for_window(app, has_text, f"the message '{text}'", timeout)


def dismiss_with_enter(d, app, dialog, main_x):
    d.focus_x_window(app, exclude=(main_x,))
    d.keys("Return")
    d.wait_for(lambda: not has_state(d, dialog, "showing") or dialog.get_name() is None,
               "the message to close")


def wait_for_save_dialog(d, app, proposal=None, what="the save dialog"):
    """The save dialog, once it shows the proposed file name if one is given."""
    def found(w):
        return w.get_role_name() == "dialog" and (proposal is None or find_one(
            d, w, role="text", where=lambda a: text_of(a) == proposal) is not None)
    return d.wait_for_window(app, found, what)


def save_as(d, app, main_x, file_name):
    """Types a whole file name over the save dialog's and confirms it."""
    d.focus_x_window(app, exclude=(main_x,))
    d.keys("ctrl+a")
    d.type_text(file_name)
    d.keys("Return")
