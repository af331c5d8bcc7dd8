# SPDX-License-Identifier: GPL-3.0-or-later
"""One whole attempt as a blind pupil makes it, with Orca: what the screen
reader says is read from its transcript (see screenreader.py) and checked.

The pupil hears the window's name as words, the name box and its prompt, the
refusal of the prompt; after Start, each answer box in Tab order with its
exercise in words a Slovenian voice reads right ("658 krat 667"); the clock
when asking for it (Orca's status bar command) and never by itself; the save
dialog in Slovenian, and the refusal of an existing name. The whole
transcript is then checked for English words and for words spelled out
letter by letter.
"""

import os
import re

import desktop
import pupil
import screenreader
from desktop import find_one, focused, text_of
from pupil import BOXES, FILE_EXISTS, LABELS, NAME_BOX, REFUSAL, WINDOW, dismiss_with_enter, wait_for_message

# Words of Orca's own that would be English if its Slovenian were missing,
# and English words of the program's dialogs; none of them is also a
# Slovenian word (as "in", "no", "on" and "to" are).
ENGLISH = {"push", "button", "text", "dialog", "frame", "label", "edit", "panel", "save", "cancel",
           "file", "files", "name", "type", "look", "folder", "filter", "list", "selected",
           "table", "page", "window", "screen", "reader", "off", "yes", "open", "back",
           "forward", "parent", "directory", "create", "new", "detail", "view", "sidebar", "icon",
           "status", "bar", "column", "row", "header", "welcome", "of", "and", "the", "is",
           "alert", "unselected", "selection", "entire", "document", "filler", "enabled"}


def words(line):
    return re.findall(r"[^\W\d_]+", line)


def spelled_out(line):
    """Three or more single letters in a row ("O S N O V N E"), or None."""
    m = re.search(r"(?<!\w)(?:[^\W\d_][ \t]+){2,}[^\W\d_](?!\w)", line)
    return m.group(0) if m else None


def exercise_in_words(shown):
    """What a label shows, as a Slovenian voice must hear it: the signs of
    the sheet as words."""
    text = re.sub(r"^\+ ", "plus ", shown)
    text = re.sub(r"^- ", "minus ", text)
    return text.replace(" x ", " krat ")


def run(d, args):
    check = d.check
    with screenreader.Orca(d) as orca:
        try:
            attempt(d, args, orca, check)
        finally:
            transcript = orca.said()
            with open(os.path.join(d.artifacts, "transcript.txt"), "w") as out:
                out.write("\n".join(transcript) + "\n")
            check_transcript(transcript, orca.voiced(), check)


def check_transcript(transcript, voiced, check):
    """No English anywhere, no word spelled out letter by letter, and what
    reached the voice (the second record) is what Orca said."""
    for line in transcript:
        letters = spelled_out(line)
        check(letters is None, f"spelled out letter by letter: {letters!r} in {line!r}")
        english = [w for w in words(line) if w.lower() in ENGLISH]
        check(not english, f"English words {english} in {line!r}")
    spoken = {" ".join(line.split()) for line in transcript}
    check(voiced, "nothing reached the voice")
    # The speech server may hand a long utterance to the voice in pieces.
    strays = [line for line in voiced if " ".join(line.split()) not in spoken
              and not any(" ".join(line.split()) in said for said in spoken)]
    check(not strays, f"the voice got what Orca's log does not have: {strays}")


def attempt(d, args, orca, check):
    app, window, main_x, name_box = pupil.launch(d, args.program)

    # The window, by its spoken name, then the name box with its prompt.
    orca.wait_said(lambda s: s.startswith(NAME_BOX + " "), "the name box", since=0)
    orca.wait_said(lambda s: s.startswith("vnesi"), "the prompt", since=0)
    said = orca.said()
    check(any(WINDOW in s for s in said), f"the window is not heard as {WINDOW!r}: {said}")

    # Enter on the prompt: the refusal is heard.
    mark = orca.mark()
    d.keys("Return")
    orca.wait_said(lambda s: REFUSAL in s, "the refusal of the prompt", since=mark)
    dismiss_with_enter(d, app, wait_for_message(d, app, window, REFUSAL), main_x)
    d.focus_x_window(app)
    d.wait_for(lambda: desktop.has_state(d, name_box, "focused"), "the name box again")
    d.keys("ctrl+a")
    d.type_text("ana novak 5.a")
    d.wait_for(lambda: text_of(name_box) == "ana novak 5.a", "the typed name")

    # Start: the focus goes to the first answer box, then Tab through all.
    mark = orca.mark()
    d.keys("Return")
    shown = {}
    for key, role in LABELS.items():
        label = d.wait_for_widget(window, f"the label '{role}'", role="label", description=role)
        shown[key] = exercise_in_words(label.get_name())
    print("the labels are heard as:", shown)
    in_words = pupil.exercises(shown)
    for i, (name, key) in enumerate(BOXES):
        if i:
            mark = orca.mark()
            d.keys("Tab")
        orca.wait_said(lambda s: s.startswith(name + " "), f"'{name}' (Tab {i})", since=mark)
        exercise = in_words[key]
        # The box's description follows its name.
        at = next(n for n, s in enumerate(orca.said()) if n >= mark and s.startswith(name + " "))
        heard = orca.wait_said(lambda s: True, f"the exercise of '{name}'", since=at + 1)
        check(heard.rstrip(".") == exercise, f"'{name}' is heard with {heard!r}, not {exercise!r}")
        d.type_text(str(i + 1))

    # The clock: heard when asked for with Orca's status bar command (Orca+KP_Enter
    # twice), never by itself.
    clock = find_one(d, window, role="status bar") or find_one(d, window, description="Porabljeni čas")
    d.expect(clock is not None, "no clock on the bus")
    ticks = [s for s in orca.said() if re.search(r"\b0?0:0\d:\d\d\b", s)]
    check(not ticks, f"the clock was spoken by itself: {ticks}")
    mark = orca.mark()
    d.keys("Insert+KP_Enter", "Insert+KP_Enter")
    try:
        heard = orca.wait_said(lambda s: re.search(r"\b\d+:\d\d:\d\d\b", s), "the clock", since=mark)
        print("the clock is heard as", repr(heard))
    except desktop.Failure as e:
        check(False, f"the clock is not heard on request: {e}")

    # Alt+Z: the save dialog in Slovenian, then the refusal of an existing name.
    existing = os.path.join(d.scratch, "Ana Novak 5.a.pdf")
    with open(existing, "wb") as f:
        f.write(b"not a report")
    mark = orca.mark()
    d.keys("alt+z")
    dialog = pupil.wait_for_save_dialog(d, app)
    heard = orca.wait_said(lambda s: dialog.get_name() in s, "the save dialog's title", since=mark)
    focus = d.wait_for(lambda: focused(d, dialog), "the focus in the save dialog")
    orca.wait_said(lambda s: (focus.get_name() or "\0") in s, "the file name field", since=mark)
    for button in ("Shrani", "Prekliči"):
        d.wait_for_widget(dialog, f"the button '{button}'", role="push button", name=button)
    mark = orca.mark()
    d.focus_x_window(app, exclude=(main_x,))
    d.keys("Return")
    orca.wait_said(lambda s: FILE_EXISTS in s, "the taken name", since=mark)
    dismiss_with_enter(d, app, wait_for_message(d, app, window, FILE_EXISTS), main_x)
    d.focus_x_window(app)
    mark = orca.mark()
    d.keys("alt+z")
    pupil.wait_for_save_dialog(d, app, what="the save dialog again")
    pupil.save_as(d, app, main_x, "porocilo.pdf")
    check(app.wait_exit() == 0, "the program did not end cleanly after saving")
    check(os.path.isfile(os.path.join(d.scratch, "porocilo.pdf")), "no report was saved")


if __name__ == "__main__":
    desktop.main(run)
