"""A program that hangs in its accessible objects costs Vennik one thread, once. Our
accprobe serves its tree from the multithreaded apartment (`--mta`) and hangs in every
call on it (`--hang tree`) while its window goes on answering WM_GETOBJECT, as such a
program does. It comes to the front ten times, taking turns with another window; Vennik's
threads are counted from /proc (its Wine process's tasks) before, meanwhile and after:

- the hung program is asked once, however often it comes back (the probe prints
  "asked" for every ask);
- Vennik's thread count stays flat meanwhile, and comes back down once the program
  answers again or ends;
- a message box that comes meanwhile is answered as always."""

import os
import time
import unittest

import vennik
from vennik import Desktop, answered_box, settings_file, start_accprobe, start_with_settings
from driver import wait_for

ACCESSIBLE_ON = "[Watch]\r\nAccessible = yes\r\n"
TIMES_IN_FRONT = 10
# A blocked worker, and what Wine's own machinery keeps beside it for a call out.
ROOM_FOR_THE_HELD_CALL = 3


def threads(program):
    return len(os.listdir(f"/proc/{program.pid()}/task"))


class HungProvider(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.desk = Desktop()
        cls.file = settings_file(cls)

    def probe(self, *args, name):
        return start_accprobe(self, self.desk, *args, name=name)

    def in_front(self):
        return (self.desk.screen().get("foreground") or {}).get("hwnd")

    def to_front(self, hwnd, timeout=20.0):
        """A click on the window's caption, as the user brings it to the front; given
        again when the front does not follow (Wine now and then lets a click go by)."""
        window = next(w for w in self.desk.probe("windows") if w["hwnd"] == hwnd)
        left, top, right, _ = window["rect"]
        deadline = time.monotonic() + timeout
        while True:
            self.desk.xdotool("mousemove", (left + right) // 2, top + 8, "click", "1")
            try:
                wait_for("the window to come to the front", lambda: self.in_front() == hwnd, timeout=2)
                return
            except AssertionError:
                if time.monotonic() >= deadline:
                    raise AssertionError(f"{window} did not come to the front within {timeout:g} s; in front: "
                                         f"{self.desk.screen().get('foreground')}") from None

    def asks(self, p):
        return sum(1 for e in p.events() if e.get("event") == "asked")

    def run_fronts(self, hung_args, name):
        v = start_with_settings(self, self.desk, self.file, ACCESSIBLE_ON, name)
        time.sleep(1.0)
        before = threads(v.app)
        hung, hung_shown = self.probe("--shape", "dialog", "--mta", "--hang", "tree", *hung_args,
                                      "--caption", f"e2e {name}", name=f"{name}-hung")
        # A dialog with nothing to press, which serves no accessible object of its own.
        other = vennik.start_dialog(self.desk, "custom", "--caption", f"e2e {name} other", "--seconds", "120",
                                    "--button", "キャンセル", name=f"{name}-other")
        self.addCleanup(other.stop)
        other_shown = wait_for("the other dialog to show", lambda: other.event("shown") or other.event("front"),
                               timeout=20)
        # Beside the probe, so that a click on either caption reaches it.
        self.desk.probe("move", other_shown["hwnd"], 700, 300)
        counts = []
        for _ in range(TIMES_IN_FRONT):
            self.to_front(hung_shown["hwnd"])
            time.sleep(0.6)
            self.to_front(other_shown["hwnd"])
            time.sleep(0.3)
            counts.append(threads(v.app))
        return v, hung, other, before, counts

    def test_1_asked_once_threads_flat_and_down_once_it_ends(self):
        v, hung, other, before, counts = self.run_fronts(["--hang-ms", "600000"], "hung-ends")
        print(f"\nVennik's threads: {before} before; after each of {TIMES_IN_FRONT} times in front: {counts}")
        self.assertEqual(self.asks(hung), 1, hung.output())
        self.assertLessEqual(max(counts), before + ROOM_FOR_THE_HELD_CALL)
        self.assertEqual(counts[-1], counts[1], "the thread count grew as the hung program came back")
        result = answered_box(self, self.desk, "e2e box beside a hung provider", "hung-provider-box")
        self.assertEqual(result["result"], vennik.IDOK)
        hung.stop()
        ended = wait_for("Vennik's threads to come back down", lambda: threads(v.app) <= before and threads(v.app),
                         timeout=20)
        print(f"the hung program ended: {ended} threads")

    def test_2_down_once_it_answers_and_then_asked_again(self):
        v, hung, other, before, counts = self.run_fronts(["--hang-ms", "20000"], "hung-answers")
        print(f"\nVennik's threads: {before} before; after each of {TIMES_IN_FRONT} times in front: {counts}")
        self.assertEqual(self.asks(hung), 1, hung.output())
        self.assertLessEqual(max(counts), before + ROOM_FOR_THE_HELD_CALL)
        wait_for("the probe to answer its first call", lambda: hung.event("awake"), timeout=30)
        answered = wait_for("Vennik's threads to come back down", lambda: threads(v.app) <= before and threads(v.app),
                            timeout=20)
        print(f"the call returned: {answered} threads")
        # Its call back, the program is asked again when it comes to the front.
        self.to_front(hung.event("shown")["hwnd"])
        wait_for("the probe to be asked again", lambda: self.asks(hung) == 2, timeout=10)

if __name__ == "__main__":
    unittest.main()
