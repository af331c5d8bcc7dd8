# SPDX-License-Identifier: GPL-3.0-or-later
"""One whole attempt on a real desktop, as a pupil makes it: the refusal of
the prompt, the tidied name, Enter typed while other keys are still down,
the sheet read back from the accessibility bus and its heading from the
screen, every answer typed into its own box in Tab order, the refusal of an
existing file in the real save dialog, the saved report read with poppler,
and the program ending after the save.
"""

import os
import re

import desktop
import pupil
from desktop import extents, find_one, focused, text_of
from pupil import BOXES, FILE_EXISTS, LABELS, PROMPT, REFUSAL, dismiss_with_enter, wait_for_message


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


def heard_labels(d, window):
    """Each operand label as a screen reader hears it, by its LABELS key."""
    heard = {}
    for key, role in LABELS.items():
        label = label_of(d, window, role)
        d.check(label is not None, f"no label '{role}' on the bus")
        heard[key] = label.get_name() if label is not None else ""
        d.check(re.fullmatch(r"((plus|minus) )?[0-9]+( krat [0-9]+)?", heard[key] or "") is not None,
                f"label '{role}' is heard as {heard[key]!r}, not as the number it shows in words")
    return heard


def numbers(text):
    return [int(n) for n in re.findall(r"\d+", text)]


def grouped(n):
    """A number as Slovenian pupils write it, in groups of three: 1 041 123."""
    return f"{n:,}".replace(",", " ")


def answers_for(exercise):
    """What a pupil who calculates right types into each box of an exercise,
    every number written in digit groups."""
    a, b = numbers(exercise)
    if "+" in exercise:
        return [grouped(a + b)]
    if "-" in exercise:
        return [grouped(a - b)]
    if "x" in exercise:
        digits = [int(c) for c in reversed(str(b))]
        return ["\n".join(grouped(a * k) for k in reversed(digits)), grouped(a * b)]
    return [grouped(a // b), grouped(a % b)]


def run(d, args):
    check = d.check
    app, window, main_x, name_box = pupil.launch(d, args.program)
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
    sheet = find_one(d, window, name=pupil.SHEET)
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

    # The heading's look: blue, about 20 pixels high, at the top of the area
    # (in its top 30 pixels).
    box = extents(d, sheet)
    shot = d.screenshot("sheet")
    caption = pupil.blue_box(d, shot, box[0], box[1], box[2], 30)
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

    heard = pupil.exercises(heard_labels(d, window))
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
        if i == 0:
            # A seven-digit sum in groups is nine characters: the box takes
            # it whole, typed key by key.
            d.keys("ctrl+a")
            d.type_text("1 041 123")
            d.wait_for(lambda: text_of(focus) == "1 041 123", "'1 041 123' whole in the first sum's box",
                       timeout=5)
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
    pupil.wait_for_save_dialog(d, app, "Ana Novak 5.a.pdf", "the save dialog proposing 'Ana Novak 5.a.pdf'")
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
            check(int(line.replace(" ", "")) in report_numbers, f"the answer {line} is not in the saved report")
    # Every answer right, in groups: every verdict right and every point earned.
    check("Pravilnih: 8" in words and "Napacnih: 0" in words, "not every grouped answer was graded right")
    points = re.search(r"Tock: ([0-9,.]+) od ([0-9,.]+)", words)
    check(points is not None and points.group(1) == points.group(2),
          f"not every point was earned: {points.group(0) if points else words[-300:]!r}")


if __name__ == "__main__":
    desktop.main(run)
