"""A target that hangs in the middle of the press: its button's program sleeps on the first
button-down. Vennik gives up on that send after its bound (about 1 s) and sends nothing more
of the press; it hides its windows after the linger, answers the next dialog of another
program and opens its tray menu, all while the target still sleeps."""

import os
import time
import unittest

import vennik
from vennik import Desktop, Vennik, start_dialog, wait_for

HUNG_EXE = os.environ.get("VENNIK_HUNG", "")
SLEEP_MS = 15000
# From the button-down: the send's bound (1 s) and the linger (1 s), seen through probes
# that take up to a second each under load. Without the bound Vennik would stay out until
# the target wakes; the rest of the press sent all the same would take 3 s more.
HIDDEN_WITHIN_S = 4.5
# The press's command goes out beside its sends; the send that hangs is given up after 1 s.
PRESS_BOUND_MS = 3000


class HungTarget(unittest.TestCase):
    def setUp(self):
        if not HUNG_EXE:
            raise AssertionError("VENNIK_HUNG is not set")
        self.desk = Desktop()
        self.tray = self.desk.tray()
        self.vennik = Vennik(self.desk, "hung")
        self.addCleanup(self.vennik.stop)
        wait_for("an icon in the notification area",
                 lambda: self.tray.in_use(self.desk.screenshot("hung-tray-icon")) > 0)

    def open_menu(self):
        """Right-clicks Vennik's icon: the newest, so the leftmost in use."""
        def icon():
            slot = self.tray.in_use(self.desk.screenshot("hung-tray")) - 1
            self.assertGreaterEqual(slot, 0, "no icon in the notification area")
            return self.tray.centre(slot)
        return self.vennik.right_click_icon(icon)

    def test_vennik_stays_usable_while_the_target_sleeps(self):
        target = self.desk.start(HUNG_EXE, "--caption", "e2e hung", "--sleep-ms", SLEEP_MS, name="hung-target")
        self.addCleanup(target.stop)
        self.desk.bring_to_front(target, target.wait_event("shown", timeout=20), "the hung probe's dialog")
        down = target.wait_event("down", timeout=10)
        pressed_at = time.monotonic()

        wait_for("Vennik to hide its windows after giving up the press",
                 lambda: not self.vennik.mascot()["visible"], timeout=HIDDEN_WITHIN_S + 5, interval=0.05)
        hidden_after = time.monotonic() - pressed_at
        self.assertLessEqual(hidden_after, HIDDEN_WITHIN_S,
                             f"Vennik stayed out {hidden_after:.1f} s after the button-down")

        # The next dialog, from another program, while the target still sleeps.
        box = start_dialog(self.desk, "msgbox", "okcancel", "--caption", "e2e after hung", name="after-hung")
        self.addCleanup(box.stop)
        box.wait_event("shown", timeout=20)
        result = box.wait_event("result", timeout=10)
        self.assertEqual(result["result"], vennik.IDOK, box.output())

        # The tray menu opens on the right button, once the mascot no longer stands over
        # the notification area.
        wait_for("Vennik to hide its windows after the next dialog",
                 lambda: not self.vennik.mascot()["visible"], timeout=5, interval=0.05)
        menu = self.open_menu()
        opened_after = time.monotonic() - pressed_at
        self.assertFalse(any(e.get("event") == "awake" for e in target.events()),
                         f"the target woke {SLEEP_MS} ms after the press before the checks were done: "
                         "the test ran too slowly to show anything")
        # Away from the menu: it closes with nothing chosen.
        left, top, right, bottom = menu["rect"]
        self.desk.xdotool("mousemove", max(left - 200, 5), max(top - 200, 5), "click", "1")
        wait_for("the tray menu to close", lambda: not any(
            w["class"] == "#32768" and w["visible"] for w in self.vennik.windows()), timeout=5)

        # Once awake, the target gets what was still on its way: the posted command, and
        # no more of the press than the click it hung in.
        final = target.wait_event("result", timeout=SLEEP_MS / 1000 + 10)
        counts = final["tbutton"]
        self.assertEqual((counts["down"], counts["up"]), (1, 0), f"the press went on after the send that hung: {final}")
        # The press that hung posted one command. A command posted later is a new press:
        # the dialog came back to the front (when the next dialog closed, under load) and
        # was searched anew, as every window that comes to the front is; its sends to the
        # sleeping thread timed out and reached nothing.
        in_the_press = [t for t in final["commands"]
                        if abs((t - down["t"] + 2 ** 31) % 2 ** 32 - 2 ** 31) <= PRESS_BOUND_MS]
        self.assertEqual(len(in_the_press), 1, f"commands of the press that hung: {final}")
        if counts["command"] > 1:
            print(f"\nthe dialog was pressed anew {counts['command'] - 1} time(s) after it came back to the front, "
                  f"commands posted at ticks {final['commands']} (button-down at {down['t']})")
        self.assertTrue(self.vennik.app.running())
        print(f"\nbutton-down at tick {down['t']}; Vennik hid its windows {hidden_after * 1000:.0f} ms later; "
              f"the next dialog was pressed {result['ms']} ms after it appeared; the tray menu opened "
              f"{opened_after:.1f} s after the button-down, the target still asleep")


if __name__ == "__main__":
    unittest.main()
