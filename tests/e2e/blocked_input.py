#!/usr/bin/env python3
"""--diff=- while standard input has nothing to read yet.

A signal that stops a run (SIGTERM, SIGINT) while the run waits for the old list on an idle
pipe, a terminal or an idle pipe set not to block (O_NONBLOCK, as some supervisors and shells
leave one) must end it at once by that signal, with one line on standard error, nothing on
standard output and the directory as it was. An old list that arrives late, in pieces with
pauses, on a pipe that blocks or one that does not, must give what the same list gives as a
file on standard input: the exit status and standard output byte for byte.

  blocked_input.py NET_TREE SAMPLE_LIST
"""
import os
import pty
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

TIME_LIMIT = 30  # seconds for one run, so that a run that waits for ever fails instead
SIGNAL_LIMIT = 3  # seconds a run may take to end after the signal


def environment():
    env = dict(os.environ)
    env.pop("COLUMNS", None)
    return env


def start(binary, directory, stdin):
    """net_tree --diff=- with SIGINT and SIGTERM at their default actions, as for a program
    started from a terminal."""
    return subprocess.Popen(["env", "--default-signal=INT,TERM", binary, "--diff=-"],
                            cwd=directory, stdin=stdin, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, env=environment())


def finish(process, limit):
    """Standard output and error of the process, or None when it had not ended in `limit`
    seconds; it is killed then."""
    try:
        return process.communicate(timeout=limit)
    except subprocess.TimeoutExpired:
        process.kill()
        process.communicate()
        return None


def await_asleep(pid):
    """Waits, a bounded time, until the process sleeps in a read of a pipe or a terminal, or
    in a wait for one; False when it never does (it may have ended)."""
    for _ in range(2000):
        try:
            with open(f"/proc/{pid}/stat") as status, open(f"/proc/{pid}/wchan") as wchan:
                state = status.read().rsplit(")", 1)[1].split()[0]
                place = wchan.read()
        except OSError:
            return False
        if state in ("Z", "X"):
            return False
        if "pipe_read" in place or "wait_woken" in place or "poll" in place:
            return True
        time.sleep(0.005)
    return False


def listing(directory):
    return sorted(os.listdir(directory))


def idle_pipe(blocking):
    """A pipe that nobody writes to while the run reads it: its read end for the run, and what
    is to be closed after the run."""
    read_end, write_end = os.pipe()
    os.set_blocking(read_end, blocking)
    return read_end, [read_end, write_end]


def idle_terminal():
    controller, terminal = pty.openpty()
    return terminal, [terminal, controller]


STANDARD_INPUTS = {
    "an idle pipe": lambda: idle_pipe(True),
    "a terminal": idle_terminal,
    "an idle pipe that does not block": lambda: idle_pipe(False),
}


def signalled_run(binary, directory, source, signal_number):
    """The problems of a run stopped by `signal_number` while it waits for standard input."""
    stdin, to_close = STANDARD_INPUTS[source]()
    before = listing(directory)
    problems = []
    try:
        process = start(binary, directory, stdin)
        if not await_asleep(process.pid):
            problems.append("never waited for standard input")
        process.send_signal(signal_number)
        result = finish(process, SIGNAL_LIMIT)
    finally:
        for fd in to_close:
            os.close(fd)
    if result is None:
        return problems + [f"still running {SIGNAL_LIMIT} s after the signal"]
    stdout, stderr = result
    name = signal.Signals(signal_number).name
    if process.returncode != -signal_number:
        problems.append(f"exit status {process.returncode}, not ended by {name}")
    if stderr != f"net_tree: interrupted by {name}\n".encode():
        problems.append(f"stderr {stderr!r}")
    if stdout:
        problems.append(f"stdout {stdout!r}")
    if listing(directory) != before:
        problems.append(f"files left: {listing(directory)}")
    return problems


def late_run(binary, directory, old_list, blocking):
    """Status and standard output of a run whose old list comes in pieces with pauses, the
    first only once the run waits for it, on a pipe that blocks or not."""
    read_end, write_end = os.pipe()
    os.set_blocking(read_end, blocking)
    process = start(binary, directory, read_end)
    os.close(read_end)

    def write_late():
        await_asleep(process.pid)
        third = len(old_list) // 3
        # The second piece ends inside a line.
        for piece in (old_list[:third], old_list[third:2 * third + 7], old_list[2 * third + 7:]):
            time.sleep(0.1)
            try:
                os.write(write_end, piece)
            except BrokenPipeError:
                break
        os.close(write_end)

    writer = threading.Thread(target=write_late)
    writer.start()
    result = finish(process, TIME_LIMIT)
    writer.join()
    if result is None:
        return None, b"", b"still running"
    return process.returncode, result[0], result[1]


def main():
    binary = os.path.realpath(sys.argv[1])
    with open(sys.argv[2], "rb") as sample:
        new_list = sample.read()
    lines = new_list.split(b"\r\n")
    # The sample without its third node, which the diff shows as added.
    old_list = b"\r\n".join(lines[:2] + lines[3:])
    failures = 0
    scratch = tempfile.mkdtemp()
    try:
        directory = os.path.join(scratch, "run")
        os.makedirs(directory)
        with open(os.path.join(directory, "bbslist.net"), "wb") as node_list:
            node_list.write(new_list)
        for source in STANDARD_INPUTS:
            for signal_number in (signal.SIGTERM, signal.SIGINT):
                for problem in signalled_run(binary, directory, source, signal_number):
                    print(f"FAIL: {signal_number.name} on {source}: {problem}")
                    failures += 1

        old_file = os.path.join(scratch, "old.net")
        with open(old_file, "wb") as old:
            old.write(old_list)
        with open(old_file, "rb") as old:
            reference = subprocess.run([binary, "--diff=-"], cwd=directory, stdin=old,
                                       capture_output=True, env=environment(),
                                       timeout=TIME_LIMIT)
        if reference.returncode != 1 or b"+ " not in reference.stdout or reference.stderr:
            print(f"FAIL: the reference run gave {reference.returncode}, "
                  f"{reference.stdout!r}, {reference.stderr!r}")
            return 1
        for blocking in (True, False):
            name = "a pipe" if blocking else "a pipe that does not block"
            status, stdout, stderr = late_run(binary, directory, old_list, blocking)
            if (status, stdout, stderr) != (1, reference.stdout, b""):
                print(f"FAIL: the old list late on {name}: exit status {status}, "
                      f"stdout {stdout!r}, stderr {stderr!r}")
                failures += 1
    finally:
        shutil.rmtree(scratch)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
