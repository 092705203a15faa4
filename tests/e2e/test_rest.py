"""Vennik at rest wakes only when the system has news for it. Where the system tells each
change of the foreground window (Windows; Wine from 10 on), no timer of Vennik's runs at
rest: over a minute it wakes at most 1 % as often as a bare program that polls every
100 ms, side by side. Where it never tells (Wine 8 departs from Windows there: it accepts
the hook and delivers nothing), Vennik polls as that program does: at most 1.05 times its
wake-ups. Wake-ups are the context switches of all the process's threads, from /proc."""

import os
import time
import unittest

import rest
import vennik
from driver import Desktop, wait_for

POLLER_EXE = os.environ.get("VENNIK_POLLER", "")
REST_SECONDS = 60


class AtRest(unittest.TestCase):
    def test_a_minute_at_rest_side_by_side_with_a_bare_poller(self):
        if not POLLER_EXE:
            raise AssertionError("VENNIK_POLLER is not set")
        desk = Desktop()
        v = vennik.Vennik(desk, "rest")
        self.addCleanup(v.stop)
        poller = desk.start(POLLER_EXE, name="rest-poller")
        self.addCleanup(poller.stop)
        desk.find(caption="idle poller", image=poller.image, timeout=20)
        # A desktop in use changes its window in front; one message box comes and is
        # answered, then nothing more happens.
        vennik.answered_box(self, desk, "e2e rest", "rest-box")
        wait_for("the mascot to leave", lambda: not v.mascot()["visible"] and not v.balloon()["visible"],
                 timeout=10, interval=0.05)
        time.sleep(2)

        pids = {"vennik": v.app._proc.pid, "poller": poller._proc.pid}
        before = {k: rest.wakeups(p) for k, p in pids.items()}
        time.sleep(REST_SECONDS)
        woke = {k: rest.wakeups(p) - before[k] for k, p in pids.items()}
        self.assertTrue(v.app.running(), f"Vennik ended:\n{v.app.output()}")
        self.assertGreater(woke["poller"], REST_SECONDS * 5, "the poller did not poll")

        major = rest.wine_major()
        told = major == 0 or major >= 10
        said = f"{rest.wine_version()}: in {REST_SECONDS} s Vennik woke {woke['vennik']} times, the poller {woke['poller']}"
        print(said)
        if told:
            self.assertLessEqual(woke["vennik"], 0.01 * woke["poller"], f"{said}: Vennik polls where events come")
        else:
            self.assertLessEqual(woke["vennik"], 1.05 * woke["poller"], f"{said}: more than the poller")


if __name__ == "__main__":
    unittest.main()
