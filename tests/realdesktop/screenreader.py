# SPDX-License-Identifier: GPL-3.0-or-later
"""A real screen reader on a Desktop: Orca speaking through speech-dispatcher,
whose one output module writes each utterance to a file instead of a sound
card.

    with screenreader.Orca(d) as orca:
        ...
        mark = orca.mark()
        d.keys("Tab")
        orca.wait_said(lambda line: "plus" in line, "the exercise", since=mark)

Everything is private to the Desktop's runtime folder: speech-dispatcher's
configuration and its socket (in the default place under XDG_RUNTIME_DIR,
where Orca looks for it), Orca's preferences (key echo off, so that what it
says depends on what the program shows, not on how keys were typed), a home
folder whose ALSA setting is a null device, so that the speech server starts
without sound hardware.

Orca speaks Slovenian when its locale is Slovenian: SCREENREADER_LOCPATH
names a folder holding a compiled sl_SI.UTF-8 locale (CMake makes one in the
build folder), so the machine needs no locale of its own.

Two records of what was said: `orca-debug.log`, Orca's own log with a
"SPEECH OUTPUT:" line for each utterance (`said()`, what the tests wait on
and check), and `said.txt`, one line per utterance as the output module
received it (`voiced()`), which shows that the speech reached a voice. Waits
poll the log with a deadline; they never sleep a fixed time.
"""

import json
import os
import re
import shutil

import desktop

LOCALE = "sl_SI.UTF-8"
# One utterance in Orca's debug log: SPEECH OUTPUT: 'text'{'established': False}
SPEECH_OUTPUT = re.compile(r"SPEECH OUTPUT: '(.*)'(?:\{[^{}]*\})?\s*$")

# How Orca is started: argv is the orca script, its debug log, then Orca's
# own arguments. Two things differ from a plain start:
# - Orca writes its debug log through an ordinary buffered file, so the last
#   few utterances would reach the disk only at exit; that one file is opened
#   line-buffered.
# - Orca allows one instance per user, found by the process name "orca", and
#   --replace kills the others: a parallel test's, or the user's own screen
#   reader. This one keeps the interpreter's name, so that it neither finds
#   nor is found by another; it still refuses to start beside a running
#   "orca" of the same user.
ORCA_LAUNCHER = """
import builtins, runpy, sys, types
script, log = sys.argv[1], sys.argv[2]
plain_open = builtins.open
def open_log_by_lines(file, mode="r", *args, **kwargs):
    if file == log and "w" in mode:
        return plain_open(file, mode, buffering=1, encoding="utf-8")
    return plain_open(file, mode, *args, **kwargs)
builtins.open = open_log_by_lines
sys.modules["setproctitle"] = types.SimpleNamespace(setproctitle=lambda name: None)
sys.argv = ["orca"] + sys.argv[3:]
runpy.run_path(script, run_name="__main__")
"""

# Orca's preferences: speech on, echo of typed keys and words off.
PREFERENCES = {
    "enableSpeech": True,
    "enableKeyEcho": False,
    "enableEchoByCharacter": False,
    "enableEchoByWord": False,
    "enableEchoBySentence": False,
    "enableBraille": False,
    "enableSound": False,
    "enableTutorialMessages": False,
    "speechServerFactory": "orca.speechdispatcherfactory",
    "speechServerInfo": None,
}


class Orca:
    def __init__(self, d):
        self.d = d
        self.root = os.path.join(d.runtime, "screenreader")
        self.transcript = os.path.join(d.artifacts, "said.txt")
        self.debug_log = os.path.join(d.artifacts, "orca-debug.log")
        self._log_read = 0
        self._utterances = []

    # -- start and stop ---------------------------------------------------

    def __enter__(self):
        home = os.path.join(self.root, "home")
        config = os.path.join(self.root, "speechd")
        prefs = os.path.join(self.root, "orca")
        for folder in (home, os.path.join(config, "modules"), prefs):
            os.makedirs(folder)
        open(self.transcript, "w").close()
        with open(os.path.join(home, ".asoundrc"), "w") as f:
            f.write("pcm.!default { type null }\nctl.!default { type hw card 0 }\n")
        with open(os.path.join(config, "speechd.conf"), "w") as f:
            f.write('LogLevel 3\n'
                    f'LogDir "{self.d.artifacts}"\n'
                    'DefaultLanguage "sl"\n'
                    'AudioOutputMethod "alsa"\n'
                    'AddModule "file" "sd_generic" "file.conf"\n'
                    'DefaultModule "file"\n')
        # The module runs one command per message; the message is put between
        # single quotes, which the module escapes inside it.
        with open(os.path.join(config, "modules", "file.conf"), "w") as f:
            f.write(f'GenericExecuteSynth "echo \\\'$DATA\\\' >> {self.transcript}"\n'
                    'GenericDefaultCharset "utf-8"\n'
                    'AddVoice "sl" "male1" "sl"\n'
                    'GenericLanguage "sl" "sl" "utf-8"\n'
                    'GenericLanguage "en" "en" "utf-8"\n')
        with open(os.path.join(prefs, "user-settings.conf"), "w") as f:
            profile = dict(PREFERENCES, profile=["Default", "default"])
            json.dump({"general": dict(PREFERENCES, startingProfile=["Default", "default"],
                                       activeProfile=["Default", "default"]),
                       "profiles": {"default": profile},
                       "pronunciations": {}, "keybindings": {}}, f, indent=1)

        env = dict(self.d.env)
        env.update({"HOME": home, "LANG": LOCALE, "LANGUAGE": "sl", "LC_ALL": LOCALE})
        locpath = os.environ.get("SCREENREADER_LOCPATH")
        if locpath:
            env["LOCPATH"] = locpath
        socket = os.path.join(self.d.runtime, "speech-dispatcher", "speechd.sock")
        self.d._spawn(["speech-dispatcher", "--run-single", "--timeout", "0",
                       "--config-dir", config, "--log-dir", self.d.artifacts],
                      "speech-dispatcher.log", env=env)
        self.d.wait_for(lambda: os.path.exists(socket), "speech-dispatcher's socket")
        orca = shutil.which("orca", path=env.get("PATH"))
        if orca is None:
            raise desktop.Failure("orca is not installed (scripts/setup-deps.sh installs it)")
        with open(orca) as f:  # the interpreter Orca's packages are installed for
            interpreter = f.readline()[2:].split()[0]
        self.process = self.d._spawn(
            [interpreter, "-c", ORCA_LAUNCHER, orca, self.debug_log,
             "--user-prefs", prefs, "--debug-file", self.debug_log],
            "orca.log", env=env)
        # Orca says that it has started once it listens to the desktop.
        self.wait_said(lambda line: True, "Orca's first words", since=0, timeout=60)
        return self

    def __exit__(self, *exc):
        return False  # the Desktop ends both servers with everything else

    # -- what was said --------------------------------------------------------

    def said(self):
        """Every utterance so far, as Orca's log records it: complete, in order,
        also when the voice was interrupted before the next one."""
        try:
            with open(self.debug_log, "rb") as f:
                f.seek(self._log_read)
                data = f.read()
        except FileNotFoundError:
            return list(self._utterances)
        end = data.rfind(b"\n") + 1  # a line still being written waits for the next read
        self._log_read += end
        for line in data[:end].decode("utf-8", errors="replace").splitlines():
            m = SPEECH_OUTPUT.search(line)
            if m:
                self._utterances.append(m.group(1))
        return list(self._utterances)

    def voiced(self):
        """What the voice received, one line per utterance. Under load the
        output module can lose an utterance that the next one interrupts, so
        this is the second record, not the one to wait on."""
        with open(self.transcript, encoding="utf-8", errors="replace") as f:
            return [line.rstrip("\n") for line in f if line.strip()]

    def mark(self):
        """A place in the transcript to wait from."""
        return len(self.said())

    def wait_said(self, predicate, what, since, timeout=desktop.WAIT_SECONDS):
        """The first utterance after `since` for which predicate holds. Polls
        the transcript until the deadline."""
        def found():
            if self.process.poll() is not None:
                raise desktop.Failure(f"Orca ended with code {self.process.returncode} (see orca.log)")
            return next((line for line in self.said()[since:] if predicate(line)), None)
        try:
            return self.d.wait_for(found, f"Orca to say {what}", timeout)
        except desktop.Failure as e:
            raise desktop.Failure(f"{e}; it said: {self.said()[since:]}") from None
