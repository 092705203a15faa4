"""Vennik's opt-in searches under Wine (code page 932), against dialogs of our probe that
rebuild what Windows builds, seen from outside through the probe's reports:

- a task dialog's window tree (#32770 -> DirectUIHWND -> CtrlNotifySink -> Button) with
  はい and いいえ push buttons and a command link captioned OK: with `TaskDialogs = yes`
  はい is pressed and the dialog ends with IDYES; with the key absent nothing is pressed,
  and the dialog still stands well after a press would have come.
- a form with WinForms' owner-drawn buttons (class WindowsForms10.BUTTON.app.0.2bf8098_r6_ad1,
  direct children) captioned キャンセル and OK: with the entry `WindowsForms10.BUTTON.*` in
  ButtonClasses OK is pressed; without it nothing is.

Wine's own TaskDialog puts its buttons straight into the dialog, where the watcher's
ordinary search finds them: it proves nothing about Windows, so the probe builds the tree."""

import time
import unittest

import driver
import vennik
from vennik import Desktop, Vennik, settings_file, start_dialog, start_with_settings

TASK_DIALOGS_ON = "[Watch]\r\nTaskDialogs = yes\r\n"
TASK_DIALOGS_ABSENT = "[Watch]\r\nWords = OK, YES, はい\r\n"
PREFIX = "[Watch]\r\nButtonClasses = TButton, Button, WindowsForms10.BUTTON.*\r\n"
NO_PREFIX = "[Watch]\r\nButtonClasses = TButton, Button\r\n"
WINFORMS_BUTTON = "WindowsForms10.BUTTON.app.0.2bf8098_r6_ad1"
WINFORMS_FORM = "WindowsForms10.Window.8.app.0.2bf8098_r6_ad1"
# A press comes 0.8 to 1.2 s after the dialog is in front; this is well beyond.
LEFT_ALONE_FOR = 3.0
BS_TYPEMASK, BS_PUSHBUTTON, BS_DEFPUSHBUTTON, BS_OWNERDRAW, BS_COMMANDLINK = 0xF, 0x0, 0x1, 0xB, 0xE


class OptInSearchTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.desk = Desktop()
        cls.file = settings_file(cls)

    def start_vennik(self, settings, name):
        return start_with_settings(self, self.desk, self.file, settings, name)

    def dialog(self, kind, caption, name):
        d = start_dialog(self.desk, kind, "--caption", caption, "--seconds", 60, name=name)
        self.addCleanup(d.stop)
        shown = d.wait_event("shown", timeout=20)
        self.assertTrue(shown["visible"], f"the dialog {caption!r} is not shown: {shown}")
        self.desk.bring_to_front(d, shown, f"the dialog {caption!r}")
        return d, shown

    def tree(self, hwnd):
        """The dialog's descendants by handle, and its direct children's classes."""
        below = self.desk.children(hwnd)
        return {w["hwnd"]: w for w in below}, [w["class"] for w in below if w["parent"] == hwnd]

    def assert_task_dialog_tree(self, hwnd):
        """The probe built what Windows builds: no button is a direct child of the dialog;
        each button sits in a CtrlNotifySink inside the DirectUIHWND."""
        windows, direct = self.tree(hwnd)
        self.assertEqual(direct, ["DirectUIHWND"], f"the dialog's direct children: {direct}")
        buttons = [w for w in windows.values() if w["class"].lower() == "button"]
        self.assertEqual(len(buttons), 3, buttons)
        for b in buttons:
            sink = windows[b["parent"]]
            self.assertEqual((sink["class"], windows[sink["parent"]]["class"]), ("CtrlNotifySink", "DirectUIHWND"))
        return {b["caption"]: b["style"] & BS_TYPEMASK for b in buttons}

    def assert_left_alone(self, program, v, what):
        deadline = time.monotonic() + LEFT_ALONE_FOR
        while time.monotonic() < deadline:
            self.assertFalse(v.mascot()["visible"], f"the mascot came out for {what}")
        self.assertEqual([e for e in program.events() if e.get("event") == "click"], [], f"{what} was pressed")
        self.assertTrue(program.running(), f"{what} ended: something pressed it")

    def test_1_task_dialog_answered_with_the_switch(self):
        v = self.start_vennik(TASK_DIALOGS_ON, "taskdialogs-on")
        d, shown = self.dialog("taskdialog", "e2e タスク ダイアログ", "taskdialog-on")
        # (The whole tree is checked from outside in test_2: here the press comes before
        # the probe could look.)
        result = d.wait_event("result", timeout=10)
        self.assertEqual((result["end"], result["result"], result["pressed"]), ("clicked", vennik.IDYES, "はい(&Y)"),
                         d.output())
        clicks = [e for e in d.events() if e.get("event") == "click"]
        self.assertEqual({c["caption"] for c in clicks}, {"はい(&Y)"}, clicks)
        self.assertEqual(clicks[0]["parents"], ["CtrlNotifySink", "DirectUIHWND", "#32770"])
        self.assertEqual(clicks[0]["style"] & BS_TYPEMASK, BS_DEFPUSHBUTTON)
        print(f"\nthe task dialog's はい(&Y): pressed {clicks[0]['ms']} ms after it appeared; "
              f"the dialog ended with {result['result']} (IDYES)")

    def test_2_task_dialog_left_alone_without_the_switch(self):
        v = self.start_vennik(TASK_DIALOGS_ABSENT, "taskdialogs-absent")
        d, shown = self.dialog("taskdialog", "e2e タスク ダイアログ", "taskdialog-absent")
        kinds = self.assert_task_dialog_tree(shown["hwnd"])
        self.assertEqual(kinds, {"はい(&Y)": BS_DEFPUSHBUTTON, "いいえ(&N)": BS_PUSHBUTTON, "OK": BS_COMMANDLINK})
        self.assert_left_alone(d, v, "the task dialog")
        self.desk.post(shown["hwnd"], driver.WM_CLOSE)
        self.assertEqual(d.wait_event("result", timeout=10)["end"], "closed")

    def test_3_winforms_button_answered_with_the_prefix(self):
        v = self.start_vennik(PREFIX, "winforms-prefix")
        d, shown = self.dialog("winforms", "e2e WinForms", "winforms-prefix")
        result = d.wait_event("result", timeout=10)
        self.assertEqual((result["end"], result["pressed"]), ("clicked", "OK"), d.output())
        click = next(e for e in d.events() if e.get("event") == "click")
        self.assertEqual((click["class"], click["id"], click["style"] & BS_TYPEMASK),
                         (WINFORMS_BUTTON, vennik.IDOK, BS_OWNERDRAW))
        self.assertEqual(click["parents"], [WINFORMS_FORM], "a direct child of the form")
        print(f"\nthe WinForms OK button: pressed {click['ms']} ms after it appeared")

    def test_4_winforms_button_left_alone_without_the_prefix(self):
        v = self.start_vennik(NO_PREFIX, "winforms-no-prefix")
        d, shown = self.dialog("winforms", "e2e WinForms", "winforms-no-prefix")
        windows, direct = self.tree(shown["hwnd"])
        self.assertEqual(direct, [WINFORMS_BUTTON, WINFORMS_BUTTON])
        self.assertEqual({w["style"] & BS_TYPEMASK for w in windows.values()}, {BS_OWNERDRAW})
        self.assert_left_alone(d, v, "the WinForms form")
        self.desk.post(shown["hwnd"], driver.WM_CLOSE)
        self.assertEqual(d.wait_event("result", timeout=10)["end"], "closed")


if __name__ == "__main__":
    unittest.main()
