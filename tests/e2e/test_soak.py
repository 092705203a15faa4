"""Fifty real dialogs in a row, each from a program of its own started as soon as the one
before was answered: message boxes with OK / キャンセル and はい / いいえ, and dialogs with
a "TButton" that counts what it receives. Every one is answered, and pressed once: one
posted command and two clicks. Prints the delay from each dialog's appearance to its press.

A dialog that appears while Vennik still lingers after the press before it waits for the
next watcher tick, so the delays run up to about 1.9 s plus Wine's own."""

import statistics
import time
import unittest

import vennik
from vennik import Desktop, Vennik, start_dialog, wait_for

DIALOGS = 50
WORST_MS = 4000  # 1.9 s by design, the rest for a loaded machine

# (name, dialogs.exe arguments, what a press must end it with)
KINDS = [
    ("MB_OKCANCEL", ["msgbox", "okcancel"], vennik.IDOK),
    ("MB_YESNO", ["msgbox", "yesno"], vennik.IDYES),
    ("TButton", ["custom", "--tbutton", "OK", "--button", "キャンセル"], "TButton:OK"),
]


class DialogsInARow(unittest.TestCase):
    def setUp(self):
        self.desk = Desktop()
        self.vennik = Vennik(self.desk, "soak")
        self.addCleanup(self.vennik.stop)

    def test_fifty_dialogs_each_answered_once(self):
        delays = []
        programs = []
        began = time.monotonic()
        for i in range(DIALOGS):
            name, args, answer = KINDS[i % len(KINDS)]
            with self.subTest(dialog=i, kind=name):
                dialog = start_dialog(self.desk, *args, "--caption", f"soak {i}", name=f"soak-{i:02d}")
                self.addCleanup(dialog.stop)
                programs.append(dialog)
                shown = dialog.wait_event("shown", timeout=20)
                if "foreground" in shown:  # our own dialog; a message box reports at its activation
                    self.desk.bring_to_front(dialog, shown, f"dialog {i}")
                result = dialog.wait_event("result", timeout=10)
                if answer in (vennik.IDOK, vennik.IDYES):
                    self.assertEqual(result["result"], answer, dialog.output())
                    delays.append(result["ms"])
                else:
                    clicks = [e for e in dialog.events() if e.get("event") == "click"]
                    self.assertEqual((result["end"], result["pressed"]), ("clicked", answer), dialog.output())
                    self.assertEqual(result["tbutton"], {"command": 1, "down": 2, "up": 2},
                                     "not pressed exactly once")
                    delays.append(clicks[0]["ms"])
                self.assertLessEqual(delays[-1], WORST_MS, f"dialog {i} pressed {delays[-1]} ms after it appeared")
        took = time.monotonic() - began
        for i, program in enumerate(programs):
            self.assertEqual(program.wait(timeout=10), 0, f"dialog {i}: {program.output()}")
        self.assertTrue(self.vennik.app.running(), "Vennik ended during the run")
        # After the last press, the linger.
        wait_for("Vennik to hide its windows after the last dialog", lambda: not self.vennik.mascot()["visible"],
                 timeout=5)
        print(f"\n{len(delays)} of {DIALOGS} dialogs answered in {took:.1f} s; press delay from the dialog's "
              f"appearance: median {statistics.median(delays):.0f} ms, worst {max(delays)} ms, "
              f"best {min(delays)} ms")
        self.assertEqual(len(delays), DIALOGS)


if __name__ == "__main__":
    unittest.main()
