#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A private virtual X server for one command:

    scripts/xvfb.py [--screen WxHxD] [--display :N] -- command [argument ...]

starts Xvfb on a display it picks itself (or on the one given), waits until
the server says it accepts clients, runs the command with DISPLAY set to it
and ends the server after it; exits with the command's status. Nothing is
shared with the machine's own display, so runs may go in parallel.

The pictures (scripts/screenshots.sh), the benchmarks (bench/*.sh), the
real-desktop tests (tests/realdesktop/desktop.py, through `start`) and the
Windows tests under Wine (scripts/windows.sh --test) all start their X
server here.
"""

import argparse
import os
import select
import subprocess
import sys
import tempfile
import time

SCREEN = "1280x1024x24"
WAIT_SECONDS = 30.0


def start(screen=SCREEN, display=None, **popen):
    """Starts Xvfb with the Popen arguments given (where its output goes, its
    session); returns the process and its display (":N") once the server is
    ready. Raises RuntimeError if it ends or stays silent first."""
    read_fd, write_fd = os.pipe()
    argv = ["Xvfb", *([display] if display else []), "-displayfd", str(write_fd),
            "-screen", "0", screen, "-nolisten", "tcp", "-noreset"]
    try:
        process = subprocess.Popen(argv, pass_fds=(write_fd,), **popen)
    finally:
        os.close(write_fd)
    try:
        number = b""
        deadline = time.monotonic() + WAIT_SECONDS
        while not number.endswith(b"\n"):
            remaining = deadline - time.monotonic()
            if remaining <= 0 or not select.select([read_fd], [], [], remaining)[0]:
                raise RuntimeError("Xvfb did not report its display")
            chunk = os.read(read_fd, 16)
            if not chunk:
                raise RuntimeError("Xvfb ended before reporting its display")
            number += chunk
    except BaseException:
        process.kill()
        process.wait()
        raise
    finally:
        os.close(read_fd)
    return process, ":" + number.decode().strip()


def main():
    parser = argparse.ArgumentParser(description="Runs a command on a private Xvfb.")
    parser.add_argument("--screen", default=SCREEN, help=f"WxHxD (default {SCREEN})")
    parser.add_argument("--display", help="the display to take, :N (default: a free one)")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    command = args.command[1:] if args.command[:1] == ["--"] else args.command
    if not command:
        parser.error("no command")
    with tempfile.TemporaryFile() as log:
        try:
            server, display = start(args.screen, args.display, stdout=log, stderr=log)
        except RuntimeError as e:
            log.seek(0)
            sys.stderr.write(log.read().decode(errors="replace"))
            sys.exit(f"xvfb.py: {e}")
        try:
            return subprocess.run(command, env=dict(os.environ, DISPLAY=display)).returncode
        except KeyboardInterrupt:
            return 130
        finally:
            server.terminate()
            server.wait()


if __name__ == "__main__":
    sys.exit(main())
