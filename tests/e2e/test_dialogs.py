"""Vennik answers real dialogs: it presses OK and はい, prefers a "TButton" to a "Button",
and leaves alone a dialog with no button to assent with and a button inside a child panel.
The dialogs come from our probe, which reports when it appeared and when it was pressed."""

import time
import unittest

import driver
import vennik
from vennik import Desktop, Vennik, start_dialog

# From the dialog's appearance: the next watcher tick (every 100 ms) finds the button,
# 700 ms later the assent picture shows, 100 ms later the press. Wine under load adds
# to the upper end.
PRESS_EARLIEST_MS = 780
PRESS_LATEST_MS = 2500

figures = []


class AnsweringDialogs(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.desk = Desktop()
        cls.vennik = Vennik(cls.desk, "dialogs")
        cls.addClassCleanup(cls.vennik.stop)

    @classmethod
    def tearDownClass(cls):
        print("\npress delays from the dialog's appearance:")
        for kind, ms in figures:
            print(f"  {kind:<40} {ms} ms")

    def assert_press_delay(self, kind, ms):
        figures.append((kind, ms))
        self.assertGreaterEqual(ms, PRESS_EARLIEST_MS, f"{kind}: pressed only {ms} ms after it appeared")
        self.assertLessEqual(ms, PRESS_LATEST_MS, f"{kind}: pressed {ms} ms after it appeared")

    def run_box(self, kind, name):
        box = start_dialog(self.desk, "msgbox", kind, "--caption", f"e2e {name}", "--text", "続けますか?",
                           name=name)
        self.addCleanup(box.stop)
        box.wait_event("shown", timeout=20)
        result = box.wait_event("result", timeout=10)
        self.assertEqual(box.wait(timeout=5), 0)
        return result

    def test_ok_cancel_box_is_answered_ok(self):
        result = self.run_box("okcancel", "okcancel")
        self.assertEqual(result["result"], vennik.IDOK, "MessageBoxA(MB_OKCANCEL) did not return IDOK")
        self.assert_press_delay("MB_OKCANCEL (OK / キャンセル) -> IDOK", result["ms"])

    def test_yes_no_box_is_answered_hai(self):
        screen = self.desk.screen()
        self.assertEqual(screen["acp"], 932, "the box says はい(&Y) only with code page 932")
        result = self.run_box("yesno", "yesno")
        self.assertEqual(result["result"], vennik.IDYES, "MessageBoxA(MB_YESNO) did not return IDYES")
        self.assert_press_delay("MB_YESNO (はい(&Y) / いいえ(&N)) -> IDYES", result["ms"])

    def test_tbutton_is_pressed_and_the_button_is_not(self):
        dialog = start_dialog(self.desk, "custom", "--caption", "e2e TButton", "--tbutton", "Yes",
                              "--button", "OK", name="tbutton")
        self.addCleanup(dialog.stop)
        shown = dialog.wait_event("shown", timeout=20)
        self.desk.bring_to_front(dialog, shown, "the probe dialog")
        result = dialog.wait_event("result", timeout=10)
        clicks = [e for e in dialog.events() if e.get("event") == "click"]
        self.assertEqual(result["end"], "clicked", dialog.output())
        self.assertEqual(result["pressed"], "TButton:Yes")
        self.assertEqual([c["class"] for c in clicks], ["TButton"] * len(clicks),
                         f"a button other than the TButton was pressed: {clicks}")
        # The press: one posted WM_COMMAND and two down/up pairs, all to the TButton.
        self.assertEqual(result["tbutton"], {"command": 1, "down": 2, "up": 2})
        self.assert_press_delay("own window: TButton \"Yes\" beside Button \"OK\"", clicks[0]["ms"])

    def assert_left_alone(self, name, *controls):
        dialog = start_dialog(self.desk, "custom", "--caption", f"e2e {name}", "--seconds", 60, *controls,
                              name=name)
        self.addCleanup(dialog.stop)
        shown = dialog.wait_event("shown", timeout=20)
        self.desk.bring_to_front(dialog, shown, "the probe dialog")
        # Two seconds cover the watcher's find, the 700 ms and the press many times over.
        deadline = time.monotonic() + 2.0
        samples = 0
        while time.monotonic() < deadline:
            self.assertFalse(self.vennik.mascot()["visible"], "the mascot came out for this dialog")
            samples += 1
        self.assertEqual([e for e in dialog.events() if e.get("event") == "click"], [], "a button was pressed")
        self.assertTrue(dialog.running(), "the dialog ended by itself")
        self.desk.post(shown["hwnd"], driver.WM_CLOSE)
        result = dialog.wait_event("result", timeout=10)
        self.assertEqual((result["end"], result["clicks"]), ("closed", 0))
        print(f"\n{name}: left alone for 2 s ({samples} looks at the mascot), then closed by the test")

    def test_dialog_with_only_cancel_stays_open(self):
        self.assert_left_alone("cancel-only", "--button", "キャンセル")

    def test_button_inside_a_child_panel_is_not_pressed(self):
        self.assert_left_alone("panel", "--panel", "OK")


if __name__ == "__main__":
    unittest.main()
