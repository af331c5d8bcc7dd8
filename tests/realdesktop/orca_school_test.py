# SPDX-License-Identifier: GPL-3.0-or-later
"""A blind pupil saves under a school's settings, with Orca listening (see
screenreader.py). Twice:

1. The school keeps every report in its class folder (only_there=true): the
   dialog that only confirms the name is heard by its title, with the folder
   the report goes to and the file name field; Enter saves into the class
   folder.
2. The school's folder cannot be reached: the pupil hears why and that the
   report goes to Documents, and the save dialog opens there.

Both transcripts are checked for English and for words spelled out.
"""

import os

import desktop
import orca_attempt_test
import pupil
import screenreader
from desktop import focused, text_of

CONFIRM_TITLE = "Shrani poročilo"
CONFIRM_FOLDER = "Poročilo bo shranjeno v mapo:"


def start_sheet(d, args, env, orca):
    app, window, main_x, name_box = pupil.launch(d, args.program, env=env)
    orca.wait_said(lambda s: s.startswith(pupil.NAME_BOX + " "), "the name box", since=0)
    d.keys("ctrl+a")
    d.type_text("ana novak 5.a")
    d.wait_for(lambda: text_of(name_box) == "ana novak 5.a", "the typed name")
    d.keys("Return")
    sheet = desktop.find_one(d, window, name=pupil.SHEET)
    d.wait_for(lambda: desktop.has_state(d, sheet, "showing"), "the sheet")
    return app, window, main_x


def school(d, name, folder, only_there):
    etc = os.path.join(d.scratch, name)
    os.makedirs(os.path.join(etc, "kvizomat"))
    with open(os.path.join(etc, "kvizomat", "kvizomat.conf"), "w") as f:
        f.write(f"[saving]\nfolder={folder}\nonly_there={'true' if only_there else 'false'}\n")
    return {"XDG_CONFIG_DIRS": etc}


def only_there(d, args, orca, check):
    drop = os.path.join(d.scratch, "oddaja")
    os.makedirs(drop)
    env = school(d, "etc-only", drop + "/{razred}", True)
    app, window, main_x = start_sheet(d, args, env, orca)
    mark = orca.mark()
    d.keys("alt+z")
    dialog = d.wait_for_window(app, lambda w: w.get_name() == CONFIRM_TITLE, "the dialog that confirms the name")
    orca.wait_said(lambda s: CONFIRM_TITLE in s, "its title", since=mark)
    d.screenshot("confirm-name")
    orca.wait_said(lambda s: CONFIRM_FOLDER in s or os.path.join(drop, "5.a") in s, "where the report goes",
                   since=mark)
    name = d.wait_for(lambda: focused(d, dialog), "the focus in the dialog")
    check(name.get_name() == "Ime datoteke", f"the focused field is {name.get_name()!r}")
    check(text_of(name) == "Ana Novak 5.a.pdf", f"the proposed name is {text_of(name)!r}")
    orca.wait_said(lambda s: "Ime datoteke" in s, "the file name field", since=mark)
    d.wait_for_widget(dialog, "the button 'Shrani'", role="push button", name="Shrani")
    d.focus_x_window(app, exclude=(main_x,))
    d.keys("Return")
    check(app.wait_exit() == 0, "the program did not end after saving")
    check(os.path.isfile(os.path.join(drop, "5.a", "Ana Novak 5.a.pdf")), "no report in the class folder")


def unreachable(d, args, orca, check):
    missing = os.path.join(d.scratch, "ni-priklopljena")
    env = school(d, "etc-missing", missing + "/{razred}", False)
    # Without a user-dirs file, Documents is the home folder's "Documents".
    documents = os.path.join(d.scratch, "domov", "Documents")
    os.makedirs(documents)
    env.update({"HOME": os.path.dirname(documents), "XDG_CONFIG_HOME": os.path.join(d.scratch, "domov", ".config")})
    app, window, main_x = start_sheet(d, args, env, orca)
    mark = orca.mark()
    d.keys("alt+z")
    heard = orca.wait_said(lambda s: "Mape za poročila" in s, "why the school's folder is not used", since=mark)
    check("Dokumenti" in heard and "ne obstaja" in heard, f"the message says {heard!r}")
    check(not os.path.exists(missing), "the missing share became a local folder")
    message = d.wait_for_window(app, lambda w: w.get_role_name() in ("alert", "dialog") and w.get_name() != "",
                                "the message")
    d.screenshot("unreachable")
    pupil.dismiss_with_enter(d, app, message, main_x)
    pupil.wait_for_save_dialog(d, app, "Ana Novak 5.a.pdf")
    pupil.save_as(d, app, main_x, "Ana Novak 5.a.pdf")
    check(app.wait_exit() == 0, "the program did not end after saving")
    check(os.path.isfile(os.path.join(documents, "Ana Novak 5.a.pdf")), "no report in Documents")


def run(d, args):
    check = d.check
    with screenreader.Orca(d) as orca:
        try:
            unreachable(d, args, orca, check)
            only_there(d, args, orca, check)
        finally:
            transcript = orca.said()
            with open(os.path.join(d.artifacts, "transcript.txt"), "w") as out:
                out.write("\n".join(transcript) + "\n")
            orca_attempt_test.check_transcript(transcript, orca.voiced(), check)


if __name__ == "__main__":
    desktop.main(run)
