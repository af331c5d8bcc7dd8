# SPDX-License-Identifier: GPL-3.0-or-later
"""One whole attempt on a real desktop, as a pupil makes it: the refusal of
the prompt, the tidied name, Enter typed while other keys are still down,
the sheet read back from the accessibility bus and its heading from the
screen, every answer typed into its own box in Tab order, the refusal of an
existing file in the real save dialog, the saved report read with poppler,
and the program ending after the save.

Checks that do not stop the attempt are collected and reported together, so
one run shows every fault it meets.
"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop  # noqa: E402
from desktop import extents, find_one, focused, text_of  # noqa: E402

PROMPT = "vnesi !!!"
REFUSAL = "Vnesi ime, priimek in razred!"
FILE_EXISTS = "Datoteka s tem imenom že obstaja! Prosim, določite drugo ime."
NAME_BOX = "Ime, priimek in razred"

# The operand labels by what they are, and the answer boxes in Tab order
# with the exercise each one belongs to.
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
BOXES = [
    ("Vsota prvega seštevanja", "add0"), ("Razlika prvega odštevanja", "sub0"),
    ("Delni zmnožki prvega množenja", "mul0"), ("Zmnožek prvega množenja", "mul0"),
    ("Količnik prvega deljenja", "div0"), ("Ostanek prvega deljenja", "div0"),
    ("Vsota drugega seštevanja", "add1"), ("Razlika drugega odštevanja", "sub1"),
    ("Delni zmnožki drugega množenja", "mul1"), ("Zmnožek drugega množenja", "mul1"),
    ("Količnik drugega deljenja", "div1"), ("Ostanek drugega deljenja", "div1"),
]


class Checks:
    def __init__(self):
        self.failed = []

    def __call__(self, condition, message):
        if not condition:
            print(f"CHECK FAILED: {message}", file=sys.stderr)
            self.failed.append(message)
        return condition


def label_of(d, window, role):
    """An operand label found by what it is: its description, or on a window
    that names labels by their role, its name."""
    return (find_one(d, window, role="label", description=role)
            or find_one(d, window, role="label", name=role))


# A label is heard with its signs in words ("plus 208", "483 krat 502"); the
# report and the sheet write them as signs.
SIGN_WORDS = [("plus", "+"), ("minus", "-"), ("krat", "x"), ("deljeno z", ":")]


def as_shown(spoken):
    for word, sign in SIGN_WORDS:
        spoken = re.sub(rf"(^| ){word} ", rf"\g<1>{sign} ", spoken)
    return spoken


def exercises_from_bus(d, window, check):
    """Each exercise as a screen reader hears it, from the labels' names."""
    heard = {}
    for key, role in LABELS.items():
        label = label_of(d, window, role)
        check(label is not None, f"no label '{role}' on the bus")
        heard[key] = label.get_name() if label is not None else ""
        check(re.fullmatch(r"((plus|minus) )?[0-9]+( krat [0-9]+)?", heard[key] or "") is not None,
              f"label '{role}' is heard as {heard[key]!r}, not as the number it shows in words")
    return {
        "add0": f"{heard['add01']} {heard['add02']}", "add1": f"{heard['add11']} {heard['add12']}",
        "sub0": f"{heard['sub01']} {heard['sub02']}", "sub1": f"{heard['sub11']} {heard['sub12']}",
        "mul0": heard["mul01"], "mul1": heard["mul11"],
        "div0": f"{heard['div01']} deljeno z {heard['div02']}",
        "div1": f"{heard['div11']} deljeno z {heard['div12']}",
    }


def numbers(text):
    return [int(n) for n in re.findall(r"\d+", text)]


def answers_for(exercise):
    """What a pupil who calculates right types into each box of an exercise."""
    a, b = numbers(exercise)
    if "+" in exercise:
        return [str(a + b)]
    if "-" in exercise:
        return [str(a - b)]
    if "x" in exercise:
        digits = [int(c) for c in reversed(str(b))]
        return ["\n".join(str(a * k) for k in reversed(digits)), str(a * b)]
    return [str(a // b), str(a % b)]


def blue_caption_box(d, shot, box):
    """Bounding box (left, top, right, bottom) of the blue pixels in the top
    30 pixels of a group box, in screen coordinates, or None."""
    x, y, w, _ = box
    rows = d.pixels(shot, x, y, w, 30)
    hits = [(cx, cy) for cy, row in enumerate(rows) for cx, (r, g, b) in enumerate(row)
            if b >= 160 and r <= 110 and g <= 110]
    if not hits:
        return None
    xs = [p[0] for p in hits]
    ys = [p[1] for p in hits]
    return x + min(xs), y + min(ys), x + max(xs), y + max(ys)


def wait_for_message(d, app, main_window, text, timeout=desktop.WAIT_SECONDS):
    """A message box of the program showing text; returns it."""
    def has_text(w):
        return w.get_name() != main_window.get_name() and find_one(
            d, w, where=lambda a: a.get_name() == text or text_of(a) == text) is not None
    return d.wait_for_window(app, has_text, f"the message '{text}'", timeout)


def dismiss_with_enter(d, app, dialog, main_x):
    d.focus_x_window(app, exclude=(main_x,))
    d.keys("Return")
    d.wait_for(lambda: not desktop.has_state(d, dialog, "showing") or dialog.get_name() is None,
               "the message to close")


def run(d, args):
    check = Checks()
    app = d.launch([args.program], name="kvizomat")
    window = d.wait_for_window(app, lambda w: w.get_name().startswith("Kvizomat"), "the main window")
    main_x = d.focus_x_window(app)
    name_box = d.wait_for_widget(window, role="text", name=NAME_BOX)
    d.wait_for(lambda: desktop.has_state(d, name_box, "focused"), "the name box to have the focus")
    d.expect(text_of(name_box) == PROMPT, f"the name box starts with the prompt, not {text_of(name_box)!r}")

    # The prompt is refused, also when Shift is let go while Enter is still down.
    d.key_down("shift")
    d.key_down("Return")
    d.key_up("shift")
    d.key_up("Return")
    try:
        refusal = wait_for_message(d, app, window, REFUSAL, timeout=8)
    except desktop.Failure:
        check(False, "Enter released after Shift did not reach the name box: no refusal")
        d.keys("Return")
        refusal = wait_for_message(d, app, window, REFUSAL)
    d.screenshot("refusal")
    # The Enter that closes the message must not start again: what is typed
    # next reaches the name box, not a second message.
    dismiss_with_enter(d, app, refusal, main_x)
    d.focus_x_window(app)
    d.keys("ctrl+a")
    d.type_text("ana novak 5.")
    d.wait_for(lambda: text_of(name_box) == "ana novak 5.", "the typed name in the name box")
    sheet = find_one(d, window, name="Naloge")
    d.expect(not desktop.has_state(d, sheet, "showing"), "the sheet started after the refusal")

    # A fast typist: Enter goes down before the last letter comes up.
    d.key_down("a")
    d.key_down("Return")
    d.key_up("a")
    d.key_up("Return")
    try:
        d.wait_for(lambda: desktop.has_state(d, sheet, "showing"), "the sheet after Enter", timeout=8)
    except desktop.Failure:
        check(False, "Enter released after another key did not start the sheet")
        d.keys("Return")
        d.wait_for(lambda: desktop.has_state(d, sheet, "showing"), "the sheet after a second Enter")
    check(text_of(name_box) == "Ana Novak 5.a", f"the tidied name is {text_of(name_box)!r}")
    check(not desktop.has_state(d, name_box, "enabled"), "the name box stays enabled after Enter")

    # The heading's look: blue, about 20 pixels high, at the top of the area.
    box = extents(d, sheet)
    shot = d.screenshot("sheet")
    caption = blue_caption_box(d, shot, box)
    if check(caption is not None, "no blue heading at the top of the exercise area"):
        left, top, right, bottom = caption
        height = bottom - top + 1
        print(f"heading: {right - left + 1} x {height} px at +{left - box[0]},+{top - box[1]} in the area")
        check(15 <= height <= 26, f"the heading is {height} px high, not about 20")
        check(left - box[0] <= 20 and top - box[1] <= 6, "the heading is not at the area's top left")
        check(right - left >= 400, f"the heading is only {right - left + 1} px wide")
        first = label_of(d, window, LABELS["add01"])
        if first is not None:
            check(extents(d, first)[1] > bottom, "the first operand overlaps the heading")

    heard = exercises_from_bus(d, window, check)
    print("exercises on the bus:", heard)
    exercises = {key: as_shown(exercise) for key, exercise in heard.items()}

    # Every answer in its own box, in Tab order, each box telling its exercise.
    focus = d.wait_for(lambda: focused(d, window), "a focused answer box")
    typed = []
    pending = {k: answers_for(v) for k, v in exercises.items() if len(numbers(v)) == 2}
    for i, (name, exercise) in enumerate(BOXES):
        focus = d.wait_for(lambda: (lambda f: f if f is not None and f.get_name() == name else None)(
            focused(d, window)), f"the focus in '{name}' (Tab {i})")
        description = focus.get_description()
        print(f"{name}: description {description!r}")
        check(description == heard[exercise],
              f"'{name}' is described as {description!r}, not {heard[exercise]!r}")
        answer = pending[exercise].pop(0) if pending.get(exercise) else str(i)
        d.keys("ctrl+a")
        for n, line in enumerate(answer.split("\n")):
            if n:
                d.keys("Return")
            d.type_text(line)
        d.wait_for(lambda: text_of(focus) == answer, f"{answer!r} in '{name}'")
        typed.append(answer)
        d.keys("Tab")
    d.wait_for(lambda: (lambda f: f is not None and f.get_name() == BOXES[0][0])(focused(d, window)),
               "Tab to come round to the first box")
    for name, answer in zip((b[0] for b in BOXES), typed):
        check(text_of(find_one(d, window, role="text", name=name)) == answer, f"'{name}' lost its answer")

    # Grade; the real save dialog proposes the tidied name. A file of that
    # name already exists: the program refuses it and keeps the sheet.
    existing = os.path.join(d.scratch, "Ana Novak 5.a.pdf")
    with open(existing, "wb") as f:
        f.write(b"not a report")
    d.keys("alt+z")
    dialog = d.wait_for_window(app, lambda w: w.get_role_name() == "dialog" and find_one(
        d, w, role="text", where=lambda a: text_of(a) == "Ana Novak 5.a.pdf") is not None,
        "the save dialog proposing 'Ana Novak 5.a.pdf'")
    d.screenshot("save-dialog")
    d.focus_x_window(app, exclude=(main_x,))
    d.keys("Return")
    refusal = wait_for_message(d, app, window, FILE_EXISTS)
    dismiss_with_enter(d, app, refusal, main_x)
    with open(existing, "rb") as f:
        check(f.read() == b"not a report", "the existing file was changed")
    d.expect(app.running(), "the program ended after refusing the existing file")
    for name, answer in zip((b[0] for b in BOXES), typed):
        check(text_of(find_one(d, window, role="text", name=name)) == answer,
              f"'{name}' lost its answer after the refusal")

    # Save under a new name: the proposal's name is selected without its
    # ".pdf", so the pupil types only the name and the extension stays. The
    # program writes the report and ends.
    d.focus_x_window(app)
    d.keys("alt+z")
    dialog = d.wait_for_window(app, lambda w: w.get_role_name() == "dialog" and w.get_name() != refusal,
                               "the save dialog again")
    file_name = d.wait_for_widget(dialog, "the file name box", role="text", name="Ime datoteke:")
    stem = "Ana Novak 5.a"

    def selected():
        text = file_name.get_text_iface()
        if text.get_n_selections() < 1:
            return None
        r = text.get_selection(0)
        return r.start_offset, r.end_offset

    try:
        d.wait_for(lambda: selected() == (0, len(stem)), "the name without '.pdf' to be selected",
                   timeout=5)
    except desktop.Failure:
        check(False, f"the save dialog selected {selected()} of {text_of(file_name)!r}, "
                     f"not the {len(stem)} characters of {stem!r}")
    d.focus_x_window(app, exclude=(main_x,))
    d.type_text("porocilo")
    d.keys("Return")
    code = app.wait_exit()
    check(code == 0, f"the program ended with code {code}")
    report = os.path.join(d.scratch, "porocilo.pdf")
    d.expect(os.path.isfile(report), "no report was saved")
    text = desktop.pdf_text(report)
    with open(os.path.join(d.artifacts, "report.txt"), "w") as out:
        out.write(text)
    check("Ana Novak 5.a" in text, "the report does not name the pupil")
    report_numbers = numbers(text)
    words = re.sub(r"\s+", " ", text)
    for key, exercise in exercises.items():
        # The report writes a sum or difference as a column ("2153", "+ 627"),
        # a product and a quotient on one line ("522 x 289", "652 : 41 =").
        if key.startswith(("add", "sub")):
            first, second = exercise.split(" ", 1)
            found = re.search(rf"(^|\s){re.escape(first)}\s", text) and f" {second} " in words
        else:
            found = f" {exercise} " in f" {words} "
        check(found, f"exercise {exercise!r} from the bus is not in the saved report")
    for answer in typed:
        for line in answer.split("\n"):
            check(int(line) in report_numbers, f"the answer {line} is not in the saved report")

    if check.failed:
        raise desktop.Failure(f"{len(check.failed)} check(s) failed:\n  " + "\n  ".join(check.failed))


if __name__ == "__main__":
    desktop.main(run)
