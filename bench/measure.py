"""Vennik.exe's figures under Wine, measured side by side with the bare 100 ms poller.

Runs in the Wine harness of an x86_64 tree (VENNIK_WINE_BUILD, up already) and uses the
e2e driver to start programs and ask winprobe what the Windows side sees. Prints one
markdown table; --table FILE writes it there too.

CPU time is read from /proc: the nanoseconds on the CPU of every thread of the Wine
process that runs the program (and of any process below it), from each task's schedstat.
Wine's own work inside that process counts, on both sides of a comparison; the work the
wineserver does for it does not, and is shown on a line of its own.
"""

import argparse
import os
import pathlib
import statistics
import sys
import time

ROOT = pathlib.Path(__file__).resolve().parents[1]
sys.path.insert(0, str(ROOT / "tests" / "e2e"))

import driver  # noqa: E402
import rest  # noqa: E402
import vennik  # noqa: E402
import xscreen  # noqa: E402
from driver import wait_for  # noqa: E402

WM_APP = 0x8000  # the poller answers it with its ticks so far
POLLER_CAPTION = "idle poller"
TRAY_POLLER_CAPTION = "tray poller"
REARMED_CAPTION = "idle poller, re-armed"
WAITER_CAPTION = "message waiter"


# --- /proc -------------------------------------------------------------------------

# Wine runs a program as one loader process: every figure sums its whole tree.
process_tree = rest.process_tree


def cpu_ns(pid):
    """CPU time of the process tree under pid, all threads, in nanoseconds."""
    total = 0
    for text in rest.task_files(pid, "schedstat"):
        try:
            total += int(text.split()[0])
        except (ValueError, IndexError):
            pass
    return total


def cpu_ticks_ns(pid):
    """The same from utime + stime of /proc/<pid>/stat (10 ms steps): a cross-check."""
    total = 0
    for p in process_tree(pid):
        try:
            stat = pathlib.Path(f"/proc/{p}/stat").read_text()
        except OSError:
            continue
        fields = stat[stat.rindex(")") + 2:].split()
        total += int(fields[11]) + int(fields[12])
    return total * 1_000_000_000 // os.sysconf("SC_CLK_TCK")


def status_kb(pid, key):
    for line in pathlib.Path(f"/proc/{pid}/status").read_text().splitlines():
        if line.startswith(key + ":"):
            return int(line.split()[1])
    raise KeyError(key)


def pe_image_range(path):
    """The addresses a PE file asks to be loaded at (ImageBase, SizeOfImage); Wine puts
    an executable there."""
    head = pathlib.Path(path).read_bytes()[:4096]
    optional = int.from_bytes(head[0x3c:0x40], "little") + 24
    wide = int.from_bytes(head[optional:optional + 2], "little") == 0x20b  # PE32+
    base = int.from_bytes(head[optional + 24:optional + 32], "little") if wide else \
        int.from_bytes(head[optional + 28:optional + 32], "little")
    return base, base + int.from_bytes(head[optional + 56:optional + 60], "little")


def pages_touched(pids, seconds=1.0):
    """The pages each process touches in `seconds` (its accessed bits cleared first): in
    all, and of its own executable. At rest a tick finds its memory gone cold, so its cost
    follows the pages it touches; unlike the CPU time, their number does not depend on
    where the tick falls among the other programs'. Returns {name: (all, own image)}."""
    for pid in pids.values():
        pathlib.Path(f"/proc/{pid}/clear_refs").write_text("1")
    time.sleep(seconds)
    touched = {}
    for name, pid in pids.items():
        exe = pathlib.Path(f"/proc/{pid}/cmdline").read_bytes().split(b"\0")[0].decode()
        low, high = pe_image_range(exe)
        start, total, own = 0, 0, 0
        for line in pathlib.Path(f"/proc/{pid}/smaps").read_text().splitlines():
            first = line.split(None, 1)[0]
            if ":" not in first:  # a mapping's own line: "start-end perms ..."
                start = int(first.split("-")[0], 16)
            elif first == "Referenced:":
                pages = int(line.split()[1]) // (os.sysconf("SC_PAGE_SIZE") // 1024)
                total += pages
                own += pages if low <= start < high else 0
        touched[name] = (total, own)
    return touched


def wineserver_pid():
    """The wineserver of this harness's prefix (other prefixes may run their own)."""
    prefix = os.environ["WINEPREFIX"].encode()
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            cmd = pathlib.Path(f"/proc/{entry}/cmdline").read_bytes()
            env = pathlib.Path(f"/proc/{entry}/environ").read_bytes().split(b"\0")
        except OSError:
            continue
        if b"wineserver" in cmd and b"WINEPREFIX=" + prefix in env:
            return int(entry)
    return None


# --- the tray, read fast enough to time the icon -------------------------------------

class Tray:
    """The notification area's icon slots, read straight from the X server: one slot in
    a few milliseconds, where a screenshot takes hundreds."""

    def __init__(self, desk, screen):
        self.icons = desk.tray()
        self.screen = screen

    def has_icon(self, slot):
        return self.icons.shown(self.screen.grab(*self.icons.area_for(slot)), slot)

    def slots_in_use(self):
        return self.icons.in_use(self.screen.grab(*self.icons.area()))

    def centre(self, slot):
        return self.icons.centre(slot)


# --- programs -----------------------------------------------------------------------

def poller_window(desk, program, caption=POLLER_CAPTION):
    return desk.find(caption=caption, image=program.image, timeout=20)["hwnd"]


def close_poller(desk, program):
    for w in desk.windows(image=program.image):
        if w["caption"] in (POLLER_CAPTION, REARMED_CAPTION, TRAY_POLLER_CAPTION, WAITER_CAPTION):
            desk.post(w["hwnd"], driver.WM_CLOSE)
    try:
        program.wait(timeout=5)
    except AssertionError:
        program.stop()


def ms(ns):
    return ns / 1e6


# --- the measurements ---------------------------------------------------------------

def measure_startups(desk, tray, poller_exe, tray_poller_exe, runs):
    """Process start to the icon; the poller's start to its loop; the tray poller's start
    to its icon. Taken in turns (the order rotates) so that all meet the same machine.
    Each as (wall seconds, CPU nanoseconds of the process by then): the CPU is what the
    load of the machine disturbs least."""
    icon, ready, tray_icon = [], [], []

    def vennik_start(i):
        slot = tray.slots_in_use()
        t0 = time.monotonic()
        app = desk.start(vennik.VENNIK_EXE, name=f"bench-start-{i}")
        wait_for("Vennik's icon in the notification area", lambda: tray.has_icon(slot), timeout=30, interval=0.002)
        icon.append((time.monotonic() - t0, cpu_ns(app._proc.pid)))
        v = vennik.Vennik(desk, program=app)
        desk.find(caption="Vennik", image=app.image, timeout=20)
        v.stop()
        wait_for("the icon to leave", lambda: tray.slots_in_use() == slot, timeout=10)

    def poller_start(i):
        t0 = time.monotonic()
        poller = desk.start(poller_exe, "--ready", name=f"bench-poller-start-{i}")
        wait_for("the poller's message loop", lambda: "ready" in poller.output(), timeout=30, interval=0.002)
        ready.append((time.monotonic() - t0, cpu_ns(poller._proc.pid)))
        close_poller(desk, poller)

    def tray_poller_start(i):
        slot = tray.slots_in_use()
        t0 = time.monotonic()
        poller = desk.start(tray_poller_exe, name=f"bench-tray-poller-start-{i}")
        wait_for("the tray poller's icon", lambda: tray.has_icon(slot), timeout=30, interval=0.002)
        tray_icon.append((time.monotonic() - t0, cpu_ns(poller._proc.pid)))
        desk.find(caption=TRAY_POLLER_CAPTION, image=poller.image, timeout=20)
        close_poller(desk, poller)
        wait_for("the icon to leave", lambda: tray.slots_in_use() == slot, timeout=10)

    steps = [vennik_start, poller_start, tray_poller_start]
    for i in range(runs):
        for step in steps[i % 3:] + steps[:i % 3]:
            step(i)
            time.sleep(1)
    return icon, ready, tray_icon


def startup_rows(icon, ready, tray_icon):
    def med(runs, i):
        return statistics.median(r[i] for r in runs)
    return [
        ("start-up, wall: Vennik.exe to its icon (median / worst) / poller to its loop / tray poller to its icon",
         f"{med(icon, 0) * 1000:.0f} / {max(r[0] for r in icon) * 1000:.0f} / {med(ready, 0) * 1000:.0f} / "
         f"{med(tray_icon, 0) * 1000:.0f} ms ({len(icon)} starts each)"),
        ("start-up ratio, wall: to the poller / to the tray poller",
         f"{med(icon, 0) / med(ready, 0):.2f} x / {med(icon, 0) / med(tray_icon, 0):.2f} x"),
        ("start-up CPU by then: Vennik.exe / poller / tray poller",
         f"{ms(med(icon, 1)):.0f} / {ms(med(ready, 1)):.0f} / {ms(med(tray_icon, 1)):.0f} ms"),
        ("start-up ratio, CPU: to the poller / to the tray poller",
         f"{med(icon, 1) / med(ready, 1):.2f} x / {med(icon, 1) / med(tray_icon, 1):.2f} x"),
    ]


def say_startups(say, icon, ready, tray_icon):
    for what, runs in (("Vennik.exe's start to its icon", icon), ("the poller's start to its loop", ready),
                       ("the tray poller's start to its icon", tray_icon)):
        say(f"{what} (wall/CPU ms): " + " ".join(f"{t * 1000:.0f}/{ms(c):.0f}" for t, c in runs))


def measure_idle(desk, poller_exe, tray_poller_exe, seconds, rounds, floor_pollers=3, starts=3):
    """Vennik.exe side by side with bare pollers and a poller that re-arms its timer at the
    end of each tick as Vennik's watcher must: `rounds` windows of `seconds` each. A
    program's idle cost depends on where its 100 ms tick falls among the others' (identical
    pollers side by side differ by up to a quarter, and keep their order for as long as
    they run: a tick right after another program's finds the shared code warm in the
    caches), so every window is made of `starts` parts with all programs started afresh,
    each part its share of the window's seconds, and the floor is the median of
    `floor_pollers` bare pollers. As many tray pollers run beside them: a poller with an
    icon in the notification area, the floor for a program that has one. Returns the last
    part's Vennik (still running), the windows (the CPU of each program and of the
    wineserver, which serves all, the ticks of the first bare poller and of the re-arming
    one, and the pages touched at rest) and the peak memory of the last part's programs."""
    windows = []
    v = None
    for round_ in range(rounds):
        window = {"wall": 0.0, "cpu": {}, "ticks": {}}
        for part in range(starts):
            if v is not None:
                v.stop()
            name = f"{round_}-{part}"
            floor = [desk.start(poller_exe, name=f"bench-poller-idle-{name}-0")]
            hwnds = {"poller": poller_window(desk, floor[0])}
            floor += [desk.start(poller_exe, name=f"bench-poller-idle-{name}-{i}") for i in range(1, floor_pollers)]
            rearmed = desk.start(poller_exe, "--rearm", name=f"bench-poller-rearmed-idle-{name}")
            hwnds["rearmed"] = poller_window(desk, rearmed, REARMED_CAPTION)
            # Vennik's icon before the tray pollers': it keeps the slot the later
            # measurements click, once theirs have gone.
            v = vennik.Vennik(desk, f"bench-idle-{name}")
            trays = [desk.start(tray_poller_exe, name=f"bench-tray-poller-idle-{name}-{i}")
                     for i in range(floor_pollers)]
            time.sleep(5)  # start-up over on all sides
            pids = {"vennik": v.app._proc.pid, "rearmed": rearmed._proc.pid}
            pids.update({f"poller{i}": p._proc.pid for i, p in enumerate(floor)})
            pids.update({f"tray{i}": p._proc.pid for i, p in enumerate(trays)})
            server = wineserver_pid()
            if server:
                pids["wineserver"] = server
            # The ticks are counted inside the CPU's interval, next to the clock: reading
            # every program's CPU takes a good part of a second.
            before = {k: (cpu_ns(p), cpu_ticks_ns(p)) for k, p in pids.items()}
            ticks0 = {k: desk.send(h, WM_APP) for k, h in hwnds.items()}
            t0 = time.monotonic()
            time.sleep(seconds / starts)
            window["wall"] += time.monotonic() - t0
            for k, h in hwnds.items():
                window["ticks"][k] = window["ticks"].get(k, 0) + desk.send(h, WM_APP) - ticks0[k]
            after = {k: (cpu_ns(p), cpu_ticks_ns(p)) for k, p in pids.items()}
            for k in pids:
                spent = window["cpu"].get(k, (0, 0))
                window["cpu"][k] = (spent[0] + after[k][0] - before[k][0], spent[1] + after[k][1] - before[k][1])
            if part == starts - 1:
                window["pages"] = pages_touched({"vennik": pids["vennik"], "poller": pids["poller0"],
                                                 "tray": pids["tray0"]})
                hwm = {"vennik": status_kb(pids["vennik"], "VmHWM"), "poller": status_kb(pids["poller0"], "VmHWM")}
            for p in floor + trays + [rearmed]:
                close_poller(desk, p)
        # The floor: per poller position, summed over the parts, then the median.
        cpu = window["cpu"]
        floor_cpu = sorted(cpu[f"poller{i}"] for i in range(floor_pollers))
        cpu["poller"] = floor_cpu[len(floor_cpu) // 2]
        tray_cpu = sorted(cpu[f"tray{i}"] for i in range(floor_pollers))
        cpu["tray"] = tray_cpu[len(tray_cpu) // 2]
        window["floor"] = [c[0] for c in floor_cpu]
        window["trays"] = [c[0] for c in tray_cpu]
        windows.append(window)
    return v, windows, hwm


def idle_rows(windows):
    """The table's idle lines: the median window by ratio, and every window's ratios."""
    def ratio(w, base="poller"):
        return w["cpu"]["vennik"][0] / w["cpu"][base][0] if w["cpu"][base][0] else float("inf")
    ranked = sorted(windows, key=ratio)
    mid = ranked[len(ranked) // 2]
    wall, cpu, ticks = mid["wall"], mid["cpu"], mid["ticks"]

    def per_min(k):
        return f"{ms(cpu[k][0] / wall * 60):.0f} ms per minute ({cpu[k][0] / wall / 1e7:.3f} % of a core); " \
               f"from stat: {ms(cpu[k][1] / wall * 60):.0f} ms"

    # Vennik's ticks cannot be counted from outside. Idle, its watcher keeps the system
    # timer running (a re-arm re-sets it only for a tick that would come early), so it
    # ticks as the bare pollers do, and the first one's count stands for all.
    rows = [
        ("idle CPU, Vennik.exe", per_min("vennik")),
        ("idle CPU, bare 100 ms poller (the median of the window's)", per_min("poller")),
        ("idle CPU, the poller re-arming its timer at the end of each tick", per_min("rearmed")),
        ("idle CPU, ratio to the bare poller (median window)",
         f"{ratio(mid):.3f} x (windows of {wall:.0f} s: " + " / ".join(f"{ratio(w):.3f}" for w in windows) + ")"),
        ("idle CPU of the bare pollers in each window (their median is the floor)",
         "; ".join(" / ".join(f"{ms(c / w['wall'] * 60):.0f}" for c in w["floor"]) for w in windows) +
         " ms per minute"),
        ("idle CPU, ratio to the tray poller, the floor with an icon (same window)",
         f"{ratio(mid, 'tray'):.3f} x (" + " / ".join(f"{ratio(w, 'tray'):.3f}" for w in windows) + ")"),
        ("idle CPU of the tray pollers in each window",
         "; ".join(" / ".join(f"{ms(c / w['wall'] * 60):.0f}" for c in w["trays"]) for w in windows) +
         " ms per minute"),
        ("idle CPU, ratio to the re-arming poller (same window)",
         f"{ratio(mid, 'rearmed'):.3f} x (" + " / ".join(f"{ratio(w, 'rearmed'):.3f}" for w in windows) + ")"),
        ("idle CPU per tick, Vennik.exe / bare poller / re-arming poller",
         f"{cpu['vennik'][0] / ticks['poller'] / 1000:.0f} / {cpu['poller'][0] / ticks['poller'] / 1000:.0f} / "
         f"{cpu['rearmed'][0] / ticks['rearmed'] / 1000:.0f} µs ({ticks['poller']} / {ticks['rearmed']} ticks of the "
         f"pollers in {wall:.1f} s)"),
    ]
    pages = mid["pages"]
    rows.append(("pages touched in 1 s at rest (10 ticks), Vennik.exe / bare poller / tray poller",
                 f"{pages['vennik'][0]} / {pages['poller'][0]} / {pages['tray'][0]}; of the program's own image: "
                 f"{pages['vennik'][1]} / {pages['poller'][1]} / {pages['tray'][1]}"))
    if "wineserver" in cpu:
        rows.append(("wineserver meanwhile (serves all of them, and the keeper)",
                     f"{ms(cpu['wineserver'][0] / wall * 60):.0f} ms per minute"))
    return rows


def measure_rest(desk, poller_exe, tray_poller_exe, seconds):
    """A minute at rest, side by side: Vennik.exe, the bare 100 ms poller, the tray poller
    and the same program without its timer, which only waits in its message loop (the
    floor for one that wakes only when the system has news). After one answered message
    box nothing comes to the front. Wake-ups (context switches of all threads) and CPU per minute of each, and
    the peak memory of Vennik and the bare poller. Returns the figures and Vennik, still
    running."""
    v = vennik.Vennik(desk, "bench-rest")
    programs = {"poller": desk.start(poller_exe, name="bench-rest-poller"),
                "tray": desk.start(tray_poller_exe, name="bench-rest-tray-poller"),
                "waiter": desk.start(poller_exe, "--wait", name="bench-rest-waiter")}
    poller_window(desk, programs["poller"])
    desk.find(caption=TRAY_POLLER_CAPTION, image=programs["tray"].image, timeout=20)
    poller_window(desk, programs["waiter"], WAITER_CAPTION)
    # A desktop in use changes its window in front: one message box comes and is
    # answered before the rest (where the system tells such changes, Vennik learns so
    # from their events).
    box = vennik.start_dialog(desk, "msgbox", "okcancel", "--caption", "bench rest", "--text", "x",
                              name="bench-rest-box")
    box.wait_event("result", timeout=20)
    box.wait(timeout=10)
    wait_for("the mascot to leave", lambda: mascot_hidden(v), timeout=10, interval=0.05)
    time.sleep(5)  # start-up over on all sides
    pids = {"vennik": v.app._proc.pid}
    pids.update({k: p._proc.pid for k, p in programs.items()})
    before = {k: (rest.wakeups(p), cpu_ns(p)) for k, p in pids.items()}
    t0 = time.monotonic()
    time.sleep(seconds)
    wall = time.monotonic() - t0
    after = {k: (rest.wakeups(p), cpu_ns(p)) for k, p in pids.items()}
    figures = {k: ((after[k][0] - before[k][0]) * 60 / wall, ms(after[k][1] - before[k][1]) * 60 / wall) for k in pids}
    hwm = {"vennik": status_kb(pids["vennik"], "VmHWM"), "poller": status_kb(pids["poller"], "VmHWM")}
    for p in programs.values():
        close_poller(desk, p)
    return figures, hwm, wall, v


def rest_rows(figures, hwm, wall):
    names = (("vennik", "Vennik.exe"), ("poller", "bare 100 ms poller"), ("tray", "tray poller"),
             ("waiter", "a program that only waits in its message loop"))
    rows = [(f"at rest, wake-ups per minute (context switches, all threads; {wall:.0f} s side by side), {label}",
             f"{figures[k][0]:,.0f}") for k, label in names]
    rows += [(f"at rest, CPU per minute, {label}", f"{figures[k][1]:.0f} ms") for k, label in names]
    poller_wakeups = figures["poller"][0]
    rows.append(("at rest, Vennik's wake-ups against the bare poller's",
                 f"{figures['vennik'][0] / poller_wakeups * 100:.2f} %" if poller_wakeups else "no poller wake-ups"))
    rows += [
        ("peak memory (VmHWM) after start-up and the rest, Vennik.exe / bare poller",
         f"{kib(hwm['vennik'])} / {kib(hwm['poller'])} ({hwm['vennik'] / hwm['poller']:.2f} x)"),
    ]
    return rows


def measure_to_mascot(desk, v, count, observer_exe):
    """From a message box's coming to the front to Vennik's mascot on the screen, on the
    observer's GetTickCount clock (it looks every millisecond), for `count` boxes: the
    watcher's reaction, a tick's wait or an event's."""
    delays, failures = [], []
    mascot = v.mascot()["hwnd"]
    observer = desk.start(observer_exe, "watch", mascot, 8 * count + 30, name="bench-observer-mascot")
    wait_for("the observer", lambda: observer.events(), timeout=20)
    for i in range(count):
        dialog = vennik.start_dialog(desk, "msgbox", "okcancel", "--caption", f"bench mascot {i}",
                                     "--text", "続けますか?", name=f"bench-mascot-{i}")
        try:
            shown = dialog.wait_event("shown", timeout=20)
            dialog.wait_event("result", timeout=10)
            dialog.wait(timeout=10)
        except AssertionError as failure:
            failures.append(f"mascot {i}: {failure}")
            dialog.stop()
            continue
        wait_for("the mascot to leave", lambda: mascot_hidden(v), timeout=10, interval=0.05)
        seen = observer.events()
        front, _ = front_and_left(seen, shown["hwnd"])
        found = next((e["t"] for e in seen if e["event"] == "visible" and e["visible"] and front is not None
                      and e["t"] >= front), None)
        if front is None or found is None:
            failures.append(f"mascot {i}: the observer did not see the box in front and the mascot after it")
        else:
            delays.append(found - front)
        # A pause of its own for each box: where the tick falls then is the user's chance.
        time.sleep(0.3 + (i % 7) * 0.013)
    observer.stop()
    return delays, failures


def mascot_rows(delays):
    if not delays:
        return [("dialog in front to the mascot shown (median / worst)", "not measured")]
    return [("dialog in front to the mascot shown (median / worst)",
             f"{statistics.median(delays):.0f} / {max(delays)} ms ({len(delays)} message boxes; best {min(delays)} ms)")]


def mascot_hidden(v):
    return not v.mascot()["visible"] and not v.balloon()["visible"]


def measure_assents(desk, v, count, idle_ns_per_s, observer_exe):
    pid = v.app._proc.pid
    delays, hooked, costs, failures = [], [], [], []
    observer = desk.start(observer_exe, "watch", v.mascot()["hwnd"], 8 * count + 30, name="bench-observer")
    wait_for("the observer", lambda: observer.events(), timeout=20)
    for i in range(count):
        kind = "yesno" if i % 2 else "okcancel"
        c0, t0 = cpu_ns(pid), time.monotonic()
        dialog = vennik.start_dialog(desk, "msgbox", kind, "--caption", f"bench {i}", "--text", "続けますか?",
                                     name=f"bench-dialog-{i}")
        try:
            shown = dialog.wait_event("shown", timeout=20)
            result = dialog.wait_event("result", timeout=10)
        except AssertionError as failure:
            failures.append(f"dialog {i}: {failure}")
            dialog.stop()
            continue
        want = driver.IDYES if kind == "yesno" else 1
        if result["result"] != want:
            failures.append(f"dialog {i}: ended with {result['result']}, not {want}")
        hooked.append(result["ms"])
        dialog.wait(timeout=10)
        wait_for("the mascot to leave", lambda: mascot_hidden(v), timeout=10, interval=0.05)
        costs.append(cpu_ns(pid) - c0 - idle_ns_per_s * (time.monotonic() - t0))
        front, left = front_and_left(observer.events(), shown["hwnd"])
        if front is None or left is None:
            failures.append(f"dialog {i}: the observer did not see it come to the front and leave")
        else:
            delays.append(left - front)
        time.sleep(0.3)  # the watcher is back
    observer.stop()
    return delays, hooked, costs, failures


def measure_abouts(desk, v, tray, slot, count, idle_ns_per_s):
    """The CPU of the about command from the tray menu, as a user gives it: a right click
    on the icon, the item picked with the e2e tier's picker, the picture shown 2 s."""
    pid = v.app._proc.pid
    totals, menus = [], []
    for _ in range(count):
        c0, t0 = cpu_ns(pid), time.monotonic()
        menu = v.right_click_icon(tray.centre(slot), timeout=10)
        c1, t1 = cpu_ns(pid), time.monotonic()
        v.pick(menu, "About Vennik")
        wait_for("the about picture", lambda: v.balloon()["visible"], timeout=5, interval=0.05)
        wait_for("the balloon to leave", lambda: mascot_hidden(v), timeout=10, interval=0.05)
        t2 = time.monotonic()
        totals.append(cpu_ns(pid) - c0 - idle_ns_per_s * (t2 - t0))
        menus.append(c1 - c0 - idle_ns_per_s * (t1 - t0))
        desk.xdotool("mousemove", 10, 10)
        time.sleep(0.5)
    return totals, menus


def measure_accessible_searches(desk, accprobe_exe, count, idle_ns_per_s):
    """The CPU of one search through a window's accessible tree, for two shapes of our
    accprobe: a two-button dialog that draws its buttons itself (an owned pop-up, a
    grouping between it and its buttons), and a main window's page of 562 elements with no
    dialog, which runs into the walk's limits. The words are ones neither tree holds, so
    each search ends without a press: what is measured is the asking and the walk alone
    (the worker threads and the wait on them are Vennik's process too). Vennik has the
    setting on for this and only this; the settings file goes afterwards."""
    settings = vennik.appdata_folder(desk) / "Vennik" / "Vennik.ini"
    settings.parent.mkdir(parents=True, exist_ok=True)
    settings.write_bytes("[Watch]\r\nAccessible = yes\r\nWords = 続行\r\n".encode("utf-8"))
    costs = {"objects": [], "large": []}
    failures = []
    v = vennik.Vennik(desk, "bench-accessible")
    try:
        pid = v.app._proc.pid
        # Their libraries are loaded at the route's first use, not at the start.
        costs["loaded before"] = accessibility_libraries(pid)
        for i in range(count):
            for shape, extra in (("objects", ["--owned"]), ("large", [])):
                c0, t0 = cpu_ns(pid), time.monotonic()
                probe = desk.start(accprobe_exe, "--shape", shape, *extra, "--caption", f"bench acc {i}",
                                   name=f"bench-acc-{shape}-{i}")
                try:
                    shown = probe.wait_event("shown", timeout=20)
                    desk.bring_to_front(probe, shown, f"the probe {shape}")
                    probe.wait_event("asked", timeout=10)
                    # The walk's limits end it within 1.5 s of the ask.
                    time.sleep(2.0)
                    if probe.event("pressed"):
                        failures.append(f"accessible {shape} {i}: pressed, though no word names its buttons")
                    costs[shape].append(cpu_ns(pid) - c0 - idle_ns_per_s * (time.monotonic() - t0))
                except AssertionError as failure:
                    failures.append(f"accessible {shape} {i}: {failure}")
                finally:
                    probe.stop()
                if not costs.get("loaded after"):
                    costs["loaded after"] = accessibility_libraries(pid)
                time.sleep(0.3)
    finally:
        v.stop()
        settings.unlink(missing_ok=True)
    return costs, failures


def accessibility_libraries(pid):
    """Which of the accessibility route's libraries the process has mapped."""
    maps = pathlib.Path(f"/proc/{pid}/maps").read_text().lower()
    return [dll for dll in ("ole32.dll", "oleacc.dll", "oleaut32.dll") if dll in maps]


def accessible_rows(costs):
    def row(shape):
        c = costs[shape]
        if not c:
            return "not measured"
        return f"{ms(statistics.median(c)):.1f} / {ms(max(c)):.1f} ms ({len(c)} searches, idle share taken off)"
    first = costs["objects"][:1]
    later = costs["objects"][1:]
    return [
        ("the accessibility route's libraries mapped before its first ask / after it",
         f"{', '.join(costs.get('loaded before', [])) or 'none'} / {', '.join(costs.get('loaded after', [])) or 'none'}"),
        ("CPU of the first search through an accessible tree after the start (its libraries loaded then) / "
         "the median of the later ones (the two-button dialog)",
         f"{ms(first[0]):.1f} / {ms(statistics.median(later)):.1f} ms" if first and later else "not measured"),
        ("CPU of one search through an accessible tree, a two-button dialog that draws its buttons (median / worst)",
         row("objects")),
        ("CPU of one search through an accessible tree, a page of 562 elements and no dialog (median / worst)",
         row("large")),
    ]


def raw_ms():
    """The clock Wine's GetTickCount reads (CLOCK_MONOTONIC_RAW), in milliseconds."""
    return time.clock_gettime(time.CLOCK_MONOTONIC_RAW) * 1000


def measure_timeline(desk, v, screen, count, observer_exe):
    """Where the time from a dialog in front to the press goes, seen on the screen on the
    clock of the dialog's own timestamps: the mascot appearing (the watcher tick that found
    the button), the assent picture in the balloon (the assent timer), the press (the
    dialog's result) and the windows leaving."""
    mascot = v.mascot()["rect"]
    # The balloon stands where it is first shown, beside the mascot.
    balloon = (mascot[0] + vennik.BALLOON_OFFSET[0], mascot[1] + vennik.BALLOON_OFFSET[1])
    mbox = ((mascot[0] + mascot[2]) // 2 - 8, (mascot[1] + mascot[3]) // 2 - 8, 16, 16)
    px, py = balloon[0] + vennik.PICTURE_AT[0], balloon[1] + vennik.PICTURE_AT[1]
    want = [vennik.ASSENT.pixel(x, y) for y in range(12, 20) for x in range(40, 80)]
    rows = []
    balloon_hwnd = v.balloon()["hwnd"]
    observer = desk.start(observer_exe, "watch", v.mascot()["hwnd"], 8 * count + 10, name="bench-observer")
    wait_for("the observer", lambda: observer.events(), timeout=20)
    for i in range(count):
        empty = screen.grab(*mbox).pixels()
        dialog = vennik.start_dialog(desk, "msgbox", "okcancel", "--caption", f"timeline {i}", "--text", "続けますか?",
                                     name=f"bench-timeline-{i}")
        seen = {}
        deadline = time.monotonic() + 25
        while time.monotonic() < deadline:
            now = raw_ms()
            on = screen.grab(*mbox).pixels() != empty
            if on and "mascot" not in seen:
                seen["mascot"] = now
            if "mascot" in seen and "assent" not in seen:
                got = screen.grab(px + 40, py + 12, 40, 8).pixels()
                if sum(a == b for a, b in zip(got, want)) >= 0.9 * len(want):
                    seen["assent"] = now
            if "mascot" in seen and not on:
                seen["gone"] = now
                break
            time.sleep(0.001)
        events = {e["event"]: e for e in dialog.events()}
        dialog.wait(timeout=10)
        if "shown" not in events or "result" not in events or len(seen) < 3:
            rows.append(f"dialog {i}: incomplete {sorted(seen)} {sorted(events)}")
            continue
        shown, pressed = events["shown"]["t"], events["result"]["t"]
        box = events["shown"]["hwnd"]
        seen_by = observer.events()
        front, left = front_and_left(seen_by, box)
        balloon_front = next((e["t"] for e in seen_by if e["event"] == "foreground"
                              and e["hwnd"] == balloon_hwnd and e["t"] >= shown), None)
        found = next((e["t"] for e in seen_by if e["event"] == "visible" and e["visible"] and e["t"] >= shown), None)
        rows.append(f"dialog {i}: activated -> foreground {_diff(front, shown)} | foreground -> mascot shown "
                    f"{_diff(found, front)} | mascot shown -> balloon in front {_diff(balloon_front, found)} | mascot shown -> on screen {seen['mascot'] - found if found else float('nan'):4.0f} | "
                    f"on screen -> assent picture {seen['assent'] - seen['mascot']:4.0f} | assent picture -> press "
                    f"{_diff(left, seen['assent'])} | mascot shown -> press {_diff(left, found)} | press -> box returned "
                    f"{_diff(pressed, left)} | press -> gone {_diff(seen['gone'], left)} | in front -> press "
                    f"{_diff(left, front)} ms")
        time.sleep(0.5)
    observer.stop()
    return rows


def front_and_left(events, box):
    """When dialog `box` became the foreground window and when it hid (a message box hides
    as its button is clicked), on the observer's GetTickCount clock."""
    front = next((e["t"] for e in events if e["event"] == "foreground" and e["hwnd"] == box), None)
    left = next((e["t"] for e in events if e["event"] == "hidden" and e["hwnd"] == box), None)
    return front, left


def _diff(a, b):
    return f"{a - b:4.0f}" if a is not None and b is not None else "   ?"


NATIVE_NAMES = {
    "BM_WatcherTickNewForeground/1": "watcher tick, a new window in front with 1 child",
    "BM_WatcherTickNewForeground/50": "watcher tick, a new window in front with 50 children",
    "BM_WatcherTickNewForeground/500": "watcher tick, a new window in front with 500 children",
    "BM_WatcherTickSameForeground/500": "watcher tick, the same window still in front (500 children)",
    "BM_SearchWithOptIns/50/0": "search of a new window in front with 50 children, nothing to press",
    "BM_SearchWithOptIns/50/1": "the same with a class prefix and TaskDialogs = yes",
    "BM_SearchWithOptIns/500/0": "search of a new window in front with 500 children, nothing to press",
    "BM_SearchWithOptIns/500/1": "the same with a class prefix and TaskDialogs = yes",
    "BM_BuildRegionMascot": "BuildRegion, the mascot picture",
    "BM_BuildRegionBalloon": "BuildRegion, the balloon picture",
}


def native_rows(path):
    """The native benchmark's CPU times (simulated desktop, Release, no sanitizers)."""
    import json
    rows = []
    for b in json.loads(pathlib.Path(path).read_text())["benchmarks"]:
        if b.get("run_type", "iteration") != "iteration" or b["name"] not in NATIVE_NAMES:
            continue
        ns = b["cpu_time"] * {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[b.get("time_unit", "ns")]
        value = (f"{ns / 1e6:.2f} ms" if ns >= 1e6 else f"{ns / 1e3:.1f} µs" if ns >= 1e3 else f"{ns:.0f} ns") + " CPU"
        if "rects" in b:
            value += f" ({b['rects']:.0f} rectangles)"
        rows.append((f"{NATIVE_NAMES[b['name']]} (simulated desktop)", value))
    return rows


def table(rows):
    return "\n".join(["| figure | value |", "|---|---|"] + [f"| {a} | {b} |" for a, b in rows])


def kib(n):
    return f"{n / 1024:.1f} MiB"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--poller", required=True, help="idle_poller.exe")
    ap.add_argument("--tray-poller", required=True, help="tray_poller.exe")
    ap.add_argument("--i686", required=True, help="the i686 Vennik.exe (only its size is taken)")
    ap.add_argument("--idle-seconds", type=float, default=60)
    ap.add_argument("--idle-rounds", type=int, default=3, help="idle windows side by side; the median counts")
    ap.add_argument("--idle-only", action="store_true", help="only the idle lines of the table")
    ap.add_argument("--startup-only", action="store_true", help="only the start-up lines of the table")
    ap.add_argument("--rest-only", action="store_true",
                    help="only start-up, a minute at rest side by side (wake-ups, CPU, memory), dialogs to the mascot "
                         "and the searches through accessible trees (the first ask's cost)")
    ap.add_argument("--rest-seconds", type=float, default=60)
    ap.add_argument("--dialogs", type=int, default=20)
    ap.add_argument("--starts", type=int, default=5)
    ap.add_argument("--abouts", type=int, default=3)
    ap.add_argument("--native", help="the native benchmark's JSON output, joined to the table")
    ap.add_argument("--table")
    ap.add_argument("--observer", required=True, help="observer.exe")
    ap.add_argument("--accprobe", required=True, help="accprobe.exe")
    ap.add_argument("--accessible-searches", type=int, default=5)
    ap.add_argument("--timeline", type=int, metavar="N",
                    help="only follow N dialogs on the screen and say where the press delay goes")
    args = ap.parse_args()

    desk = driver.Desktop()
    screen = xscreen.Screen(desk.display)
    tray = Tray(desk, screen)
    if args.timeline:
        v = vennik.Vennik(desk, "bench-timeline")
        try:
            print("\n".join(measure_timeline(desk, v, screen, args.timeline, args.observer)))
        finally:
            v.stop()
        return 0
    say = lambda *a: print("  ", *a, file=sys.stderr, flush=True)  # noqa: E731

    if args.startup_only:
        say(f"start-up, {args.starts} times each")
        icon, ready, tray_icon = measure_startups(desk, tray, args.poller, args.tray_poller, args.starts)
        print(table(startup_rows(icon, ready, tray_icon)))
        say_startups(say, icon, ready, tray_icon)
        return 0
    if args.rest_only:
        say(f"{rest.wine_version()}: start-up, {args.starts} times each")
        icon, ready, tray_icon = measure_startups(desk, tray, args.poller, args.tray_poller, args.starts)
        say(f"at rest, {args.rest_seconds:g} s side by side")
        resting, hwm, wall, v = measure_rest(desk, args.poller, args.tray_poller, args.rest_seconds)
        try:
            say(f"{args.dialogs} dialogs to the mascot")
            delays, failures = measure_to_mascot(desk, v, args.dialogs, args.observer)
        finally:
            v.stop()
        say(f"searches through accessible trees, {args.accessible_searches} of each shape")
        idle_ns_per_s = resting["vennik"][1] / 60 * 1e6  # its CPU at rest, per second
        acc_costs, acc_failures = measure_accessible_searches(desk, args.accprobe, args.accessible_searches,
                                                              idle_ns_per_s)
        failures += acc_failures
        rows = [("Wine", rest.wine_version())] + rest_rows(resting, hwm, wall) + mascot_rows(delays) + \
            startup_rows(icon, ready, tray_icon) + accessible_rows(acc_costs)
        print(table(rows))
        say_startups(say, icon, ready, tray_icon)
        say("dialog in front to the mascot (ms): " + " ".join(map(str, delays)))
        if args.table:
            pathlib.Path(args.table).write_text(table(rows) + "\n")
        if failures:
            print("\nfailures: " + "; ".join(failures))
        return 1 if failures else 0
    if args.idle_only:
        say(f"idle, {args.idle_rounds} x {args.idle_seconds:g} s side by side, each from 3 fresh starts")
        v, windows, _ = measure_idle(desk, args.poller, args.tray_poller, args.idle_seconds, args.idle_rounds)
        v.stop()
        print(table(idle_rows(windows)))
        return 0

    say(f"start-up, {args.starts} times each")
    icon, ready, tray_icon = measure_startups(desk, tray, args.poller, args.tray_poller, args.starts)
    slot = tray.slots_in_use()
    say(f"idle, {args.idle_rounds} x {args.idle_seconds:g} s side by side, each from 3 fresh starts")
    v, windows, hwm = measure_idle(desk, args.poller, args.tray_poller, args.idle_seconds, args.idle_rounds)
    try:
        idle_rate = statistics.median(w["cpu"]["vennik"][0] / w["wall"] for w in windows)
        say(f"{args.dialogs} dialogs")
        delays, hooked, assent_cpu, failures = measure_assents(desk, v, args.dialogs, idle_rate, args.observer)
        say(f"about, {args.abouts} times")
        about_cpu, menu_cpu = measure_abouts(desk, v, tray, slot, args.abouts, idle_rate)
        hwm_after = status_kb(v.app._proc.pid, "VmHWM")
    finally:
        v.stop()
    say(f"at rest, {args.rest_seconds:g} s side by side")
    resting, rest_hwm, rest_wall, v = measure_rest(desk, args.poller, args.tray_poller, args.rest_seconds)
    try:
        say(f"{args.dialogs} dialogs to the mascot")
        to_mascot, mascot_failures = measure_to_mascot(desk, v, args.dialogs, args.observer)
        failures += mascot_failures
    finally:
        v.stop()
    say(f"searches through accessible trees, {args.accessible_searches} of each shape")
    acc_costs, acc_failures = measure_accessible_searches(desk, args.accprobe, args.accessible_searches, idle_rate)
    failures += acc_failures

    rows = [("Wine", rest.wine_version())] + idle_rows(windows) + rest_rows(resting, rest_hwm, rest_wall) + \
        mascot_rows(to_mascot) + [
        ("CPU of one assent (median / worst)",
         f"{ms(statistics.median(assent_cpu)):.1f} / {ms(max(assent_cpu)):.1f} ms ({len(assent_cpu)} assents, idle share taken off)"),
        ("CPU of one about command (median)",
         f"{ms(statistics.median(about_cpu)):.1f} ms, of which {ms(statistics.median(menu_cpu)):.1f} ms opening the menu "
         f"({len(about_cpu)} runs: right button on the icon, pick, 2 s picture)"),
        ("dialog in front to press (median / worst)",
         f"{statistics.median(delays):.0f} / {max(delays)} ms ({len(delays)} message boxes; best {min(delays)} ms)"),
        ("the same as the box's own hook sees it: activation to MessageBoxA's return (median / worst)",
         f"{statistics.median(hooked):.0f} / {max(hooked)} ms"),
    ] + accessible_rows(acc_costs) + startup_rows(icon, ready, tray_icon) + [
        ("peak memory (VmHWM) after start-up and idle, Vennik.exe", kib(hwm["vennik"])),
        ("peak memory (VmHWM), poller", kib(hwm["poller"])),
        ("peak memory, ratio", f"{hwm['vennik'] / hwm['poller']:.2f} x"),
        ("peak memory (VmHWM) of Vennik.exe after the assents and abouts", kib(hwm_after)),
        ("size of Vennik.exe, i686", f"{os.path.getsize(args.i686):,} bytes"),
        ("size of Vennik.exe, x86_64", f"{os.path.getsize(vennik.VENNIK_EXE):,} bytes"),
    ]
    if args.native:
        rows += native_rows(args.native)
    print(table(rows))
    if failures:
        print("\nfailures: " + "; ".join(failures))
    say("press delays (ms): " + " ".join(map(str, delays)))
    say("activation to return (ms): " + " ".join(map(str, hooked)))
    say_startups(say, icon, ready, tray_icon)
    say("assent CPU (ms): " + " ".join(f"{ms(c):.1f}" for c in assent_cpu))
    if args.table:
        pathlib.Path(args.table).write_text(table(rows) + "\n")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
