"""What the record of answers says came of a press, under Wine: a message box that Vennik
answers is recorded "pressed"; a probe dialog whose OK closes nothing is pressed all the
same and recorded "stayed", since it is still shown when the linger ends."""

import unittest

import vennik
from vennik import Desktop, Vennik, appdata_folder, start_dialog, wait_for


class RecordedOutcomes(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.desk = Desktop()
        cls.vennik = Vennik(cls.desk, "record")
        cls.addClassCleanup(cls.vennik.stop)
        cls.record = appdata_folder(cls.desk, "Local") / "Vennik" / "Vennik.log"

    def lines(self):
        if not self.record.exists():
            return []
        # Bytes, not text: Python's text mode would take the CR LF apart.
        return self.record.read_bytes().decode("utf-8-sig").rstrip("\r\n").split("\r\n")

    def new_line_for(self, title, after):
        """The columns of the first line past the first `after` lines whose title is
        `title`, once it is there: a line the record held before the test does not count."""
        def line():
            mine = [cols for cols in (l.split("\t") for l in self.lines()[after:]) if len(cols) == 6 and cols[2] == title]
            return mine[0] if mine else None
        return wait_for(f"the record's line for {title!r}", line, timeout=10)

    def test_a_message_box_answered_is_recorded_pressed(self):
        before = len(self.lines())
        box = start_dialog(self.desk, "msgbox", "okcancel", "--caption", "e2e record pressed", "--text", "x",
                           name="record-pressed")
        self.addCleanup(box.stop)
        box.wait_event("shown", timeout=20)
        self.assertEqual(box.wait_event("result", timeout=10)["result"], vennik.IDOK)
        cols = self.new_line_for("e2e record pressed", before)
        print(f"\nthe record's line: {cols}")
        self.assertEqual(cols[3:], ["OK", "Button", "pressed"])

    def test_a_dialog_whose_ok_closes_nothing_is_recorded_stayed(self):
        before = len(self.lines())
        dialog = start_dialog(self.desk, "custom", "--caption", "e2e record stayed", "--seconds", "8", "--stays",
                              "--button", "OK", name="record-stayed")
        self.addCleanup(dialog.stop)
        dialog.wait_event("shown", timeout=20)
        click = dialog.wait_event("click", timeout=10)
        self.assertEqual(click["caption"], "OK")
        cols = self.new_line_for("e2e record stayed", before)
        print(f"\nthe record's line: {cols}")
        self.assertTrue(dialog.running(), "the dialog closed: the probe's --stays did not hold it")
        self.assertEqual(cols[3:], ["OK", "Button", "stayed"])


if __name__ == "__main__":
    unittest.main()
