"""A program at rest, as Linux sees it: its wake-ups and the Wine that runs it, for the e2e
tier's test of Vennik at rest and for the bench."""

import os
import pathlib
import subprocess


def process_tree(pid):
    """pid and every process below it (Wine runs a program as one loader process)."""
    tree, todo = [], [pid]
    while todo:
        p = todo.pop()
        tree.append(p)
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                stat = pathlib.Path(f"/proc/{entry}/stat").read_text()
            except OSError:
                continue
            if int(stat[stat.rindex(")") + 2:].split()[1]) == p:
                todo.append(int(entry))
    return tree


def task_files(pid, name):
    """The text of /proc/<p>/task/<t>/<name> for every thread t of every process p of the
    tree under pid; a thread or process that ended meanwhile is left out."""
    for p in process_tree(pid):
        try:
            tasks = os.listdir(f"/proc/{p}/task")
        except OSError:
            continue
        for t in tasks:
            try:
                yield pathlib.Path(f"/proc/{p}/task/{t}/{name}").read_text()
            except OSError:
                continue


def wakeups(pid):
    """Context switches of every thread of the process tree under pid, from each task's
    status: a thread that sleeps and is woken switches at least once, so at rest their sum
    counts the process's wake-ups (and any time it was preempted)."""
    return sum(int(line.split()[1]) for text in task_files(pid, "status") for line in text.splitlines()
               if line.startswith(("voluntary_ctxt_switches:", "nonvoluntary_ctxt_switches:")))


def wine_version():
    """The Wine of the harness as its loader says it ("wine-10.0 (Debian ...)"), "?" when it
    cannot be asked."""
    loader = os.environ.get("WINELOADER") or "/usr/lib/wine/wine64"
    try:
        out = subprocess.run([loader, "--version"], capture_output=True, text=True, timeout=10).stdout.strip()
    except (OSError, subprocess.SubprocessError):
        return "?"
    return out or "?"


def wine_major():
    """The major version of the harness's Wine; 0 when unknown."""
    version = wine_version()
    digits = version.removeprefix("wine-").split(".")[0]
    return int(digits) if digits.isdigit() else 0
