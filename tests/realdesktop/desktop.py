# SPDX-License-Identifier: GPL-3.0-or-later
"""Real-desktop test harness: a program on its own X server, typed into with
real X input and read through the real accessibility bus.

Each `Desktop` is private to one run: an Xvfb on a display it picks itself
(-displayfd), a D-Bus session bus of its own, and the accessibility bus that
this session bus starts on demand (at-spi-bus-launcher, at-spi2-registryd).
Nothing is shared with the machine's desktop or with other runs, so runs may
go in parallel.

Waits are event-driven: `wait_for` rechecks its condition whenever the bus
delivers an event (a window appears, a state, text or name changes, focus
moves) and gives up only at its deadline, which is generous so that a slow,
busy machine still passes. A short fallback tick covers conditions that no
bus event announces (a process exiting, a file appearing).

Whatever a run leaves (program and server logs, screenshots, a dump of the
accessibility tree at the moment of a failure) goes into the artifacts
folder, which is emptied at the start of each run.

How to add a test
-----------------
1. Write a Python script next to this file:

       import desktop

       def run(d, args):
           app = d.launch([args.program], cwd=d.scratch)
           main = d.wait_for_window(app, lambda w: w.get_name().startswith("Kvizomat"))
           d.focus_x_window(app)
           box = d.wait_for_widget(main, role="text", name="Ime, priimek in razred")
           d.type_text("ana")
           d.expect(desktop.text_of(box) == "ana", "the name box holds what was typed")
           d.keys("alt+i")
           d.expect(app.wait_exit() == 0, "the program ends cleanly")

       if __name__ == "__main__":
           desktop.main(run)

   `desktop.main` parses --program (the binary under test, any Qt program)
   and --artifacts, starts the Desktop (`screen=` gives another screen size),
   runs `run`, and on any failure saves a screenshot, the accessibility tree
   and the logs, then exits 1. `d.expect` stops the run at the first false
   condition; `d.check` notes it and goes on, and the run fails at its end
   with every check that failed, so one run shows every fault it meets.
   The pupil's window has its words and steps in `pupil.py`.
2. Register it in CMakeLists.txt here with `kvizomat_add_desktop_test`,
   passing the program's target.

Helpers: `find_all`/`find_one` walk the accessibility tree (match on role
name, accessible name, description, a predicate); `text_of` reads a text
object; `extents` gives a widget's place on the screen; `keys`, `key_down`,
`key_up` and `type_text` send X input through XTest (xdotool);
`screenshot` photographs the screen and `pixels` reads a rectangle of it;
`pdf_text` reads a saved PDF with poppler.
"""

import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir, "scripts"))
import xvfb  # noqa: E402

SCREEN = xvfb.SCREEN
WAIT_SECONDS = 30.0  # deadline of one wait; a passing run waits far less


class Failure(Exception):
    pass


class App:
    """A program started on the desktop."""

    def __init__(self, desktop, process, log_path, name):
        self.desktop = desktop
        self.process = process
        self.log_path = log_path
        self.name = name

    @property
    def pid(self):
        return self.process.pid

    def running(self):
        return self.process.poll() is None

    def wait_exit(self, timeout=WAIT_SECONDS):
        """Waits until the program ends; returns its exit code."""
        self.desktop.wait_for(lambda: not self.running(), f"{self.name} to end", timeout)
        return self.process.returncode

    def accessible(self):
        """The program's application object on the accessibility bus, or None."""
        Atspi = self.desktop.Atspi
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            child = desktop.get_child_at_index(i)
            try:
                if child is not None and child.get_process_id() == self.pid:
                    return child
            except Exception:
                continue
        return None


class Desktop:
    def __init__(self, artifacts, screen=SCREEN):
        self.screen = screen
        self.failed_checks = []
        self.artifacts = os.path.abspath(artifacts)
        shutil.rmtree(self.artifacts, ignore_errors=True)
        os.makedirs(self.artifacts)
        self.runtime = tempfile.mkdtemp(prefix="kvizomat-desktop-")
        os.chmod(self.runtime, 0o700)
        self.scratch = os.path.join(self.runtime, "scratch")
        os.makedirs(self.scratch)
        self.env = dict(os.environ)
        self._processes = []  # (Popen, own process group)
        self._apps = []
        self._events = 0
        self._shots = 0
        self.Atspi = None
        self.GLib = None

    # -- start and stop ---------------------------------------------------

    def __enter__(self):
        try:
            self._start_x()
            self._start_buses()
            # The pointer rests in a corner, away from anything with a tooltip.
            self.xdotool("mousemove", "0", "0")
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def _spawn(self, argv, log_name, **kwargs):
        log = open(os.path.join(self.artifacts, log_name), "wb")
        process = subprocess.Popen(argv, stdout=kwargs.pop("stdout", log), stderr=log,
                                   start_new_session=True, env=kwargs.pop("env", self.env),
                                   **kwargs)
        log.close()
        self._processes.append(process)
        return process

    def _start_x(self):
        log = open(os.path.join(self.artifacts, "xvfb.log"), "wb")
        try:
            process, self.display = xvfb.start(self.screen, stdout=log, stderr=log,
                                               start_new_session=True, env=self.env)
        except RuntimeError as e:
            raise Failure(f"{e} (see xvfb.log)") from None
        finally:
            log.close()
        self._processes.append(process)
        self.env.update({
            "DISPLAY": self.display,
            "XDG_RUNTIME_DIR": self.runtime,
            "LC_ALL": "C.UTF-8",
            "QT_QPA_PLATFORM": "xcb",
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "NO_AT_BRIDGE": "0",
        })
        for key in ("DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "WAYLAND_DISPLAY",
                    "QT_ACCESSIBILITY", "QT_SCALE_FACTOR"):
            self.env.pop(key, None)

    def _start_buses(self):
        # The session bus starts the accessibility bus launcher on the first
        # request, with this environment (our display and runtime folder).
        bus = self._spawn(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                          "dbus.log", stdout=subprocess.PIPE)
        address = bus.stdout.readline().decode().strip()
        if not address:
            raise Failure("the session bus did not start (see dbus.log)")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address
        os.environ.update({k: self.env[k] for k in
                           ("DISPLAY", "XDG_RUNTIME_DIR", "DBUS_SESSION_BUS_ADDRESS")})
        os.environ.pop("AT_SPI_BUS_ADDRESS", None)

        import gi
        gi.require_version("Atspi", "2.0")
        from gi.repository import Atspi, GLib
        self.Atspi, self.GLib = Atspi, GLib
        if Atspi.init() not in (0, 1):  # 1: already initialised
            raise Failure("no accessibility bus")
        # Anything that changes on screen counts as an event for wait_for.
        self._listener = Atspi.EventListener.new(self._on_event)
        for kind in ("window:", "focus:", "object:state-changed", "object:text-changed",
                     "object:property-change", "object:children-changed"):
            self._listener.register(kind)

    def _on_event(self, event):
        self._events += 1

    def close(self):
        for app in self._apps:
            if app.running():
                app.process.terminate()
        for process in reversed(self._processes):
            try:
                os.killpg(process.pid, signal.SIGTERM)
            except (ProcessLookupError, PermissionError):
                pass
        for process in self._processes:
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                try:
                    os.killpg(process.pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
                process.wait()
        self._processes.clear()
        shutil.rmtree(self.runtime, ignore_errors=True)

    # -- programs ------------------------------------------------------------

    def launch(self, argv, cwd=None, env=None, name=None, user=None):
        """Starts a program; with user (a name), under that account, as a
        pupil's program runs (the harness runs as root)."""
        argv = list(argv)
        if os.sep in argv[0]:  # the program runs in its own folder
            argv[0] = os.path.abspath(argv[0])
        name = name or os.path.basename(argv[0])
        log_name = f"{name}.log"
        penv = dict(self.env)
        penv.update(env or {})
        account = {}
        if user is not None:
            import pwd
            entry = pwd.getpwnam(user)
            account = {"user": entry.pw_uid, "group": entry.pw_gid, "extra_groups": []}
        process = self._spawn(list(argv), log_name, cwd=cwd or self.scratch, env=penv, **account)
        app = App(self, process, os.path.join(self.artifacts, log_name), name)
        self._apps.append(app)
        return app

    # -- waiting -------------------------------------------------------------

    def wait_for(self, condition, what, timeout=WAIT_SECONDS):
        """Returns condition()'s first true value, rechecked at each bus event."""
        deadline = time.monotonic() + timeout
        context = self.GLib.MainContext.default()
        while True:
            value = condition()
            if value:
                return value
            remaining = deadline - time.monotonic()
            if remaining <= 0:
                raise Failure(f"timed out after {timeout:.0f} s waiting for {what}")
            # Sleep until the bus delivers something, at most one fallback tick.
            fired = []
            tick = self.GLib.timeout_add(min(100, int(remaining * 1000) + 1),
                                         lambda: fired.append(True) and False)
            context.iteration(True)
            while context.pending():
                context.iteration(False)
            if not fired:
                self.GLib.source_remove(tick)

    def wait_for_app(self, app):
        def found():
            if not app.running():
                raise Failure(f"{app.name} ended with code {app.process.returncode}")
            return app.accessible()
        acc = self.wait_for(found, f"{app.name} on the accessibility bus")
        acc.set_cache_mask(self.Atspi.Cache.NONE)
        return acc

    def windows(self, app):
        acc = app.accessible()
        if acc is None:
            return []
        return [w for w in children(acc) if has_state(self, w, "showing")]

    def wait_for_window(self, app, predicate, what="a window", timeout=WAIT_SECONDS):
        self.wait_for_app(app)

        def found():
            if not app.running():
                raise Failure(f"{app.name} ended with code {app.process.returncode}")
            for w in self.windows(app):
                try:
                    if predicate(w):
                        return w
                except Exception:
                    continue
            return None
        return self.wait_for(found, f"{what} of {app.name}", timeout)

    def wait_for_widget(self, root, what=None, **match):
        return self.wait_for(lambda: find_one(self, root, **match),
                             what or f"a widget matching {match}")

    def expect(self, condition, message):
        if not condition:
            raise Failure(message)

    def check(self, condition, message):
        """A check that does not stop the run; returns the condition."""
        if not condition:
            print(f"CHECK FAILED: {message}", file=sys.stderr)
            self.failed_checks.append(message)
        return condition

    # -- X input ---------------------------------------------------------

    def xdotool(self, *args):
        result = subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True)
        if result.returncode != 0:
            raise Failure(f"xdotool {' '.join(args)}: {result.stderr.strip()}")
        return result.stdout

    def x_windows(self, app):
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(app.pid), "--name", ""],
                             env=self.env, capture_output=True, text=True).stdout
        return [line for line in out.split() if line]

    def focus_x_window(self, app, exclude=()):
        """Gives the X input focus to the newest visible window of the app not in exclude
        (there is no window manager to do it); returns its X id."""
        def newest():
            ids = [w for w in self.x_windows(app) if w not in exclude]
            return ids[-1] if ids else None
        window = self.wait_for(newest, f"an X window of {app.name}")
        self.xdotool("windowfocus", "--sync", window)
        return window

    def keys(self, *names):
        self.xdotool("key", "--clearmodifiers", "--delay", "20", *names)

    def key_down(self, name):
        self.xdotool("keydown", name)

    def key_up(self, name):
        self.xdotool("keyup", name)

    def type_text(self, text):
        self.xdotool("type", "--delay", "20", text)

    # -- the screen ---------------------------------------------------------

    def screenshot(self, name=None):
        self._shots += 1
        path = os.path.join(self.artifacts, f"{self._shots:02d}-{name or 'screen'}.png")
        subprocess.run(["import", "-display", self.display, "-window", "root", path],
                       env=self.env, check=True, capture_output=True)
        return path

    def pixels(self, shot, x, y, width, height):
        """Rows of (r, g, b) tuples of a rectangle of a screenshot."""
        data = subprocess.run(["convert", shot, "-crop", f"{width}x{height}+{x}+{y}", "+repage",
                               "-depth", "8", "rgb:-"], check=True, capture_output=True).stdout
        rows = []
        for r in range(height):
            row = data[r * width * 3:(r + 1) * width * 3]
            rows.append([tuple(row[i:i + 3]) for i in range(0, len(row), 3)])
        return rows

    # -- failure record ------------------------------------------------------

    def record_failure(self):
        try:
            self.screenshot("failure")
        except Exception as e:  # the X server may be gone
            print(f"no failure screenshot: {e}", file=sys.stderr)
        try:
            with open(os.path.join(self.artifacts, "accessibility-tree.txt"), "w") as out:
                for app in self._apps:
                    acc = app.accessible()
                    if acc is not None:
                        dump_tree(self, acc, out)
        except Exception as e:
            print(f"no accessibility tree: {e}", file=sys.stderr)


# -- reading the accessibility tree --------------------------------------------

def children(acc):
    out = []
    try:
        count = acc.get_child_count()
    except Exception:
        return out
    for i in range(count):
        try:
            child = acc.get_child_at_index(i)
        except Exception:
            continue
        if child is not None:
            out.append(child)
    return out


def has_state(d, acc, state):
    try:
        return acc.get_state_set().contains(getattr(d.Atspi.StateType, state.upper()))
    except Exception:
        return False


# Roles whose children (a text box's scroll bars, a button's nothing) are
# never what a test looks for; skipping them halves the calls on the bus.
LEAF_ROLES = {"text", "push button", "scroll bar", "label", "check box", "radio button"}


def walk(acc):
    yield acc
    try:
        if acc.get_role_name() in LEAF_ROLES:
            return
    except Exception:
        return
    for child in children(acc):
        yield from walk(child)


def matches(d, acc, role=None, name=None, description=None, showing=None, where=None):
    try:
        if role is not None and acc.get_role_name() != role:
            return False
        if name is not None and acc.get_name() != name:
            return False
        if description is not None and acc.get_description() != description:
            return False
        if showing is not None and has_state(d, acc, "showing") != showing:
            return False
        return where is None or bool(where(acc))
    except Exception:
        return False


def find_all(d, root, **match):
    return [acc for acc in walk(root) if matches(d, acc, **match)]


def find_one(d, root, **match):
    found = find_all(d, root, **match)
    return found[0] if found else None


def text_of(acc):
    text = acc.get_text_iface()
    if text is None:
        return None
    return text.get_text(0, text.get_character_count())


def extents(d, acc):
    """(x, y, width, height) on the screen."""
    r = acc.get_component_iface().get_extents(d.Atspi.CoordType.SCREEN)
    return r.x, r.y, r.width, r.height


def focused(d, root):
    return find_one(d, root, where=lambda a: has_state(d, a, "focused"))


def dump_tree(d, acc, out, depth=0):
    try:
        states = [s.value_nick for s in acc.get_state_set().get_states()]
        line = (f"{'  ' * depth}{acc.get_role_name()} name={acc.get_name()!r} "
                f"description={acc.get_description()!r} text={text_of(acc)!r} "
                f"states={','.join(states)}")
    except Exception as e:
        line = f"{'  ' * depth}<unreadable: {e}>"
    out.write(line + "\n")
    for child in children(acc):
        dump_tree(d, child, out, depth + 1)


def pdf_text(path):
    """The text of a PDF as poppler lays it out."""
    return subprocess.run(["pdftotext", "-layout", "-enc", "UTF-8", path, "-"],
                          check=True, capture_output=True, text=True).stdout


# -- running a test script -----------------------------------------------------

def main(run, screen=SCREEN):
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True, help="the binary under test")
    parser.add_argument("--artifacts", required=True, help="folder for logs and screenshots")
    args = parser.parse_args()
    started = time.monotonic()
    with Desktop(args.artifacts, screen) as d:
        try:
            run(d, args)
            if d.failed_checks:
                raise Failure(f"{len(d.failed_checks)} check(s) failed:\n  "
                              + "\n  ".join(d.failed_checks))
        except Exception:
            traceback.print_exc()
            d.record_failure()
            print(f"FAILED; screenshots and logs in {d.artifacts}", file=sys.stderr)
            sys.exit(1)
    print(f"passed in {time.monotonic() - started:.1f} s")
