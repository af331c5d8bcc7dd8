# SPDX-License-Identifier: GPL-3.0-or-later
"""The school's drop folder, as a pupil's account meets it on the real
desktop. The school's settings file names ".../oddaja/{razred}"; "oddaja" and
its class folder "5.a" are the administrator's, and every pupil may write into
them but none may list them (mode 1733). The program runs under a pupil's
account (nobody), is typed into with XTest, and its report must land in the
class folder named by the pupil's name, under the school's grading scale,
readable by the teachers only. A classmate's file already holds her name, so
the program proposes "Ana Novak 5.a (2).pdf" and saves it once she confirms.
A school file the pupil cannot read is said over the window. Then the teacher
starts the class overview without a folder: it reads the whole drop folder,
and marks a report graded under another scale.

The pupil's account cannot reach this desktop's accessibility bus (a
session bus serves the one user who started it), so the steps wait on X
windows instead: the save dialog is the program's second window.
"""

import os
import pwd
import shutil
import stat
import subprocess
import tempfile

import desktop
import pupil

PUPIL = "nobody"


def run(d, args):
    check = d.check
    account = pwd.getpwnam(PUPIL)
    root = tempfile.mkdtemp(prefix="kvizomat-school-")
    try:
        os.chmod(root, 0o755)
        school = os.path.join(root, "etc")
        os.makedirs(os.path.join(school, "kvizomat"))
        drop = os.path.join(root, "oddaja")
        class_folder = os.path.join(drop, "5.a")
        os.makedirs(class_folder)
        for folder in (drop, class_folder):
            os.chmod(folder, 0o1733)
        # A classmate saved under her name first.
        taken = os.path.join(class_folder, "Ana Novak 5.a.pdf")
        with open(taken, "w") as f:
            f.write("tuje")
        with open(os.path.join(school, "kvizomat", "kvizomat.conf"), "w") as f:
            f.write(f"[grading]\nscale=50,60,75,90\n[saving]\nfolder={drop}/{{razred}}\nonly_there=false\n")
        home = os.path.join(root, "home")
        runtime = os.path.join(root, "run")
        for folder in (home, runtime):
            os.makedirs(folder)
            os.chown(folder, account.pw_uid, account.pw_gid)
        os.chmod(runtime, 0o700)

        # The pupil's account really cannot list the drop folder.
        listing = subprocess.run(["setpriv", f"--reuid={PUPIL}", f"--regid={account.pw_gid}", "--clear-groups",
                                  "ls", drop], capture_output=True)
        d.expect(listing.returncode != 0, "the pupil's account can list the drop folder")

        env = {"HOME": home, "XDG_RUNTIME_DIR": runtime, "XDG_CONFIG_DIRS": school,
               "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "0"}
        app = d.launch([args.program], cwd=home, env=env, user=PUPIL)
        # Started under another account, the program's windows are matched by
        # that process, and the search also counts the root window as one.
        root_x = subprocess.run(["xdotool", "search", "--maxdepth", "0", ""], env=d.env, capture_output=True,
                                text=True).stdout.split()

        def windows():
            return [w for w in d.x_windows(app) if w not in root_x]

        main_x = d.wait_for(lambda: next(iter(windows()), None), "the program's window")
        geometry = dict(line.split("=") for line in subprocess.run(
            ["xdotool", "getwindowgeometry", "--shell", main_x], env=d.env, capture_output=True,
            text=True).stdout.split())
        left, top = int(geometry["X"]), int(geometry["Y"])

        def sheet_shown():
            # The sheet's heading is blue, at the top of the exercise area.
            return pupil.blue_box(d, d.screenshot(), left + 8, top + 90, 836, 30) is not None

        def others():
            return [w for w in windows() if w != main_x]

        # Typed before the window takes keys, the name is lost and the prompt
        # refused: close the refusal and type again.
        for _ in range(5):
            d.wait_for(lambda: not others(), "only the main window")
            d.xdotool("windowfocus", "--sync", main_x)
            d.keys("ctrl+a")
            d.type_text("ana novak 5.a")
            d.keys("Return")
            try:
                d.wait_for(lambda: sheet_shown() or others(), "the sheet", timeout=10)
            except desktop.Failure:
                pass
            if sheet_shown():
                break
            for window in others():
                d.xdotool("windowfocus", "--sync", window)
                d.keys("Return")
        d.expect(sheet_shown(), "the sheet did not start")
        d.keys("alt+z")
        dialog = d.wait_for(lambda: next(iter(others()), None), "the save dialog")
        d.expect(dialog is not None, "no save dialog after Alt+Z")
        d.screenshot("save-dialog")
        d.xdotool("windowfocus", "--sync", dialog)
        d.keys("Return")
        # Her name is taken: the dialog comes again with the next free one.
        d.wait_for(lambda: not others() or next(iter(others())) != dialog, "the first dialog to close", timeout=10)
        second = d.wait_for(lambda: next(iter(others()), None), "the save dialog with the next name")
        d.screenshot("save-dialog-next-name")
        d.xdotool("windowfocus", "--sync", second)
        d.keys("Return")
        code = app.wait_exit()
        check(code == 0, f"the program ended with code {code}")

        report = os.path.join(class_folder, "Ana Novak 5.a (2).pdf")
        d.expect(os.path.isfile(report), f"no report in the class folder; it holds {os.listdir(class_folder)}")
        check(os.listdir(drop) == ["5.a"], f"the drop folder holds {os.listdir(drop)}")
        check(sorted(os.listdir(class_folder)) == ["Ana Novak 5.a (2).pdf", "Ana Novak 5.a.pdf"],
              f"the class folder holds {os.listdir(class_folder)}")
        with open(taken) as f:
            check(f.read() == "tuje", "the classmate's file was replaced")
        check(os.stat(report).st_uid == account.pw_uid, "the report is not the pupil's")
        mode = stat.S_IMODE(os.stat(report).st_mode)
        check(mode == 0o640, f"the report's mode is {mode:o}, not rw-r-----")
        text = desktop.pdf_text(report)
        with open(os.path.join(d.artifacts, "report.txt"), "w") as out:
            out.write(text)
        check("Ana Novak 5.a" in text, "the report does not name the pupil")
        line = " ".join(text.split())
        check("Zadostno(2) od" in line and "(50 %)" in line and "(75 %)" in line and "(64 %)" not in line,
              f"the report's scale line is not the school's 50/60/75/90: {line[-400:]!r}")

        # A school file the pupil's account cannot read: said over the window.
        hidden = os.path.join(root, "skrito")
        os.makedirs(os.path.join(hidden, "kvizomat"))
        shutil.copy(os.path.join(school, "kvizomat", "kvizomat.conf"), os.path.join(hidden, "kvizomat"))
        os.chmod(os.path.join(hidden, "kvizomat", "kvizomat.conf"), 0o600)
        env_hidden = dict(env, XDG_CONFIG_DIRS=f"{os.path.join(root, 'nic')}:{hidden}")
        app = d.launch([args.program], cwd=home, env=env_hidden, user=PUPIL, name="kvizomat-skrito")
        main_x = d.wait_for(lambda: next(iter(windows()), None), "the program's window")
        message = d.wait_for(lambda: next(iter(others()), None), "the message over the window")
        d.screenshot("unreadable-settings")
        shown = subprocess.run(["xdotool", "getwindowname", message], env=d.env, capture_output=True,
                               text=True).stdout.strip()
        check(shown == "kvizomat", f"the message box is titled {shown!r}")
        d.xdotool("windowfocus", "--sync", message)
        d.keys("Return")
        d.wait_for(lambda: not others(), "the message to close")
        d.xdotool("windowfocus", "--sync", main_x)
        d.keys("alt+i")
        check(app.wait_exit() == 0, "the program did not end after Izhod")
        with open(app.log_path, encoding="utf-8", errors="replace") as log:
            said = log.read()
        check("kvizomat.conf" in said and ("cannot be read" in said or "ni mogoče prebrati" in said),
              f"standard error does not name the unreadable file: {said[-400:]!r}")

        # The teacher's overview, started with no folder, reads the school's
        # whole drop folder: this class and another, where a report graded
        # under the program's own scale lies.
        other = os.path.join(drop, "5.b")
        os.makedirs(other)
        shutil.copy(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "report", "golden",
                                 "all-right-comma.pdf"), os.path.join(other, "zan.pdf"))
        teacher = os.path.join(root, "ucitelj")
        os.makedirs(teacher)
        overview = d.launch([os.environ["KVIZOMAT_PREGLED"]], env={
            "HOME": teacher, "XDG_CONFIG_HOME": os.path.join(teacher, ".config"), "XDG_CONFIG_DIRS": school})
        main = d.wait_for_window(overview, lambda w: w.get_name() == "Kvizomat – pregled razreda",
                                 "the overview window")
        d.wait_for_widget(main, "the summary of both classes", name="Povzetek razreda",
                          where=lambda a: "2 učenca, 2 poročili" in (a.get_description() or ""))
        cells = d.wait_for_widget(main, role="table", name="Poročila učencev").get_table_iface()
        rows = [[cells.get_accessible_at(r, c).get_name() for c in range(cells.get_n_columns())]
                for r in range(cells.get_n_rows())]
        marked = [r for r in rows if any("po lestvici šole" in (n or "") for n in r)]
        check(len(marked) == 1 and any("Čebašek" in (n or "") for n in marked[0]),
              f"only the report graded under the program's own scale is marked: {rows}")
        d.screenshot("overview-drop-folder")
        d.focus_x_window(overview)
        d.keys("ctrl+q")
        check(overview.wait_exit() == 0, "the overview did not end cleanly")
    finally:
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    desktop.main(run)
