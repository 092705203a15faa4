"""Buttons without windows, under Wine: our accprobe draws its buttons itself and serves
them only through its own IAccessible (WM_GETOBJECT), as browsers, Electron, Qt, WPF and
Office dialogs do. Seen from outside through the probe's reports:

- with `Accessible = yes`, the OK of an owned pop-up (a grouping between it and its
  buttons, each button an object of its own) and the はい(&Y) of a dialog (role dialog,
  child ids, キャンセル unavailable) are pressed by their default action, at the assent's
  time from the window's coming to the front; the record says "(accessible)";
- a standard message box is still answered by the search by windows (Wine's own
  accessible objects for its buttons answer nothing), with the setting on;
- a probe that hangs when asked for its object does not keep Vennik from answering the
  message box that comes after it;
- without the setting the probe is never asked and stays unanswered."""

import time
import unittest

import vennik
from vennik import Desktop, Record, answered_box, settings_file, start_accprobe, start_with_settings

ACCESSIBLE_ON = "[Watch]\r\nAccessible = yes\r\n"
ACCESSIBLE_ABSENT = "[Watch]\r\nWords = OK, YES, はい\r\n"
# From the window's coming to the front: the next tick (every 100 ms) asks, the walk
# takes tens of milliseconds under Wine, 700 ms later the assent picture shows, 100 ms
# later the press. Wine under load adds to the upper end.
PRESS_EARLIEST_MS = 780
PRESS_LATEST_MS = 3000
LEFT_ALONE_FOR = 3.0


class AccessibleDialogs(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.desk = Desktop()
        cls.file = settings_file(cls)
        cls.record = Record(cls.desk)

    def start_vennik(self, settings, name):
        return start_with_settings(self, self.desk, self.file, settings, name)

    def probe(self, *args, name):
        p, shown = start_accprobe(self, self.desk, *args, name=name)
        self.desk.bring_to_front(p, shown, f"the probe {name}")
        front = p.event("front") or shown
        return p, front["t"]

    def assert_pressed(self, p, in_front_at, name, kind):
        pressed = p.wait_event("pressed", timeout=10)
        self.assertEqual(pressed["name"], name, p.output())
        ms = pressed["t"] - in_front_at
        print(f"\n{kind}: {name} pressed by its default action {ms} ms after the window came to the front")
        self.assertGreaterEqual(ms, PRESS_EARLIEST_MS)
        self.assertLessEqual(ms, PRESS_LATEST_MS)
        self.assertEqual([e["name"] for e in p.events() if e.get("event") == "pressed"], [name], "one press")

    def test_1_an_owned_popups_drawn_ok_is_pressed(self):
        self.start_vennik(ACCESSIBLE_ON, "accessible-on")
        before = len(self.record.lines())
        p, in_front_at = self.probe("--shape", "objects", "--owned", "--caption", "e2e drawn OK", name="acc-objects")
        self.assert_pressed(p, in_front_at, "OK", "an owned pop-up, buttons as objects of their own")
        line = self.record.new_line_for("e2e drawn OK", before)
        self.assertEqual(line[3:], ["OK", "(accessible)", "pressed"])

    def test_2_a_dialogs_hai_with_its_mnemonic_is_pressed(self):
        self.start_vennik(ACCESSIBLE_ON, "accessible-hai")
        p, in_front_at = self.probe("--shape", "dialog", "--caption", "e2e drawn はい", name="acc-dialog")
        self.assert_pressed(p, in_front_at, "はい(&Y)", "a dialog, buttons as child ids")

    def test_3_a_message_box_is_still_answered_by_its_window(self):
        self.start_vennik(ACCESSIBLE_ON, "accessible-msgbox")
        before = len(self.record.lines())
        self.assertEqual(answered_box(self, self.desk, "e2e acc msgbox", "acc-msgbox")["result"], vennik.IDOK)
        line = self.record.new_line_for("e2e acc msgbox", before)
        self.assertEqual(line[3:], ["OK", "Button", "pressed"])

    def test_4_a_hung_provider_does_not_keep_the_next_box_waiting(self):
        self.start_vennik(ACCESSIBLE_ON, "accessible-hung")
        p, _ = self.probe("--shape", "dialog", "--hang", "ask", "--hang-ms", "15000", "--caption", "e2e hung",
                          name="acc-hung")
        p.wait_event("hanging", timeout=10)
        result = answered_box(self, self.desk, "e2e after hung", "acc-after-hung")
        self.assertEqual(result["result"], vennik.IDOK)
        print(f"\nthe box after a hung provider: answered {result['ms']} ms after it appeared")
        self.assertLessEqual(result["ms"], PRESS_LATEST_MS)
        self.assertIsNone(p.event("pressed"), "the hung probe was pressed")

    def test_5_without_the_setting_nothing_is_asked(self):
        v = self.start_vennik(ACCESSIBLE_ABSENT, "accessible-absent")
        p, _ = self.probe("--shape", "dialog", "--caption", "e2e not asked", name="acc-absent")
        deadline = time.monotonic() + LEFT_ALONE_FOR
        while time.monotonic() < deadline:
            self.assertFalse(v.mascot()["visible"], "the mascot came out for a drawn dialog")
        self.assertIsNone(p.event("asked"), p.output())
        self.assertIsNone(p.event("pressed"), p.output())


if __name__ == "__main__":
    unittest.main()
