#!/usr/bin/env python3
"""Standard output a pipe set not to block (O_NONBLOCK, as some supervisors and editors hand a
child) and read slowly: in the draw, JSON and DOT modes the run must end with status 0, its
standard output byte for byte what a run with standard output a file gets, and its tree file
the same. The pipe is made as small as it can be (one page), so that each output is many times
what it holds and the run meets a full pipe over and over.

  nonblocking_output.py NET_TREE
"""
import fcntl
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

PIPE_CAPACITY = 4096
TIME_LIMIT = 60  # seconds for one run, so that a run that waits for ever fails instead


def node_line(number, modem, server):
    return (f" {number:>4} Generated BBS".ljust(59) + modem.ljust(11) + f"{server:>4}"
            if server else f" {number:>4} Generated BBS".ljust(59) + modem)


def big_list():
    """A chain from node 1 down to node 19 and 981 nodes below node 19: long tree lines, a big
    console picture and a big document."""
    lines = [node_line(1, "HST", 0)]
    lines += [node_line(n, "V32", n - 1) for n in range(2, 20)]
    lines += [node_line(n, "2400", 19) for n in range(1000, 1981)]
    return "".join(line + "\r\n" for line in lines + ["!EOF"]).encode()


def environment():
    env = dict(os.environ)
    env.pop("COLUMNS", None)
    return env


def run_to_file(binary, directory, args):
    """A run with standard output a file: the reference."""
    with open(os.path.join(directory, "stdout"), "w+b") as out:
        status = subprocess.run([binary, *args], cwd=directory, stdout=out,
                                stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL,
                                env=environment(), timeout=TIME_LIMIT).returncode
        out.seek(0)
        return status, out.read()


def run_to_slow_pipe(binary, directory, args):
    """A run with standard output a pipe whose write end does not block, read a little at a
    time with pauses."""
    read_end, write_end = os.pipe()
    fcntl.fcntl(write_end, fcntl.F_SETPIPE_SZ, PIPE_CAPACITY)
    os.set_blocking(write_end, False)
    received = bytearray()

    def read_slowly():
        while chunk := os.read(read_end, 4096):
            received.extend(chunk)
            time.sleep(0.002)

    reader = threading.Thread(target=read_slowly)
    reader.start()
    process = subprocess.Popen([binary, *args], cwd=directory, stdout=write_end,
                               stderr=subprocess.PIPE, stdin=subprocess.DEVNULL,
                               env=environment())
    os.close(write_end)
    try:
        _, stderr = process.communicate(timeout=TIME_LIMIT)
    except subprocess.TimeoutExpired:
        process.kill()
        _, stderr = process.communicate()
    reader.join()
    os.close(read_end)
    return process.returncode, bytes(received), stderr.decode(errors="replace")


def main():
    binary = os.path.realpath(sys.argv[1])
    failures = 0
    scratch = tempfile.mkdtemp()
    try:
        for mode, args in (("draw", []), ("json", ["--format=json"]), ("dot", ["--format=dot"])):
            reference = os.path.join(scratch, mode, "file")
            piped = os.path.join(scratch, mode, "pipe")
            for directory in (reference, piped):
                os.makedirs(directory)
                with open(os.path.join(directory, "bbslist.net"), "wb") as node_list:
                    node_list.write(big_list())
            status, expected = run_to_file(binary, reference, args)
            if status != 0 or len(expected) <= 8 * PIPE_CAPACITY:
                print(f"FAIL: {mode}: the reference run gave {status} and {len(expected)} bytes")
                failures += 1
                continue
            status, received, stderr = run_to_slow_pipe(binary, piped, args)
            problems = []
            if status != 0:
                problems.append(f"exit status {status}, stderr {stderr!r}")
            if received != expected:
                problems.append(f"standard output {len(received)} bytes, not the "
                                f"{len(expected)} of a run to a file")
            with open(os.path.join(reference, "net_tree.txt"), "rb") as a, \
                    open(os.path.join(piped, "net_tree.txt"), "rb") as b:
                if a.read() != b.read():
                    problems.append("net_tree.txt differs from a run to a file")
            for problem in problems:
                print(f"FAIL: {mode}: {problem}")
            failures += len(problems)
    finally:
        shutil.rmtree(scratch)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
