"""What the record of answers says came of a press, under Wine: a message box that Vennik
answers is recorded "pressed"; a probe dialog whose OK closes nothing is pressed all the
same and recorded "stayed", since it is still shown when the linger ends."""

import unittest

import vennik
from vennik import Desktop, Record, Vennik, answered_box, start_dialog


class RecordedOutcomes(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.desk = Desktop()
        cls.vennik = Vennik(cls.desk, "record")
        cls.addClassCleanup(cls.vennik.stop)
        cls.record = Record(cls.desk)

    def test_a_message_box_answered_is_recorded_pressed(self):
        before = len(self.record.lines())
        self.assertEqual(answered_box(self, self.desk, "e2e record pressed", "record-pressed")["result"], vennik.IDOK)
        cols = self.record.new_line_for("e2e record pressed", before)
        print(f"\nthe record's line: {cols}")
        self.assertEqual(cols[3:], ["OK", "Button", "pressed"])

    def test_a_dialog_whose_ok_closes_nothing_is_recorded_stayed(self):
        before = len(self.record.lines())
        dialog = start_dialog(self.desk, "custom", "--caption", "e2e record stayed", "--seconds", "8", "--stays",
                              "--button", "OK", name="record-stayed")
        self.addCleanup(dialog.stop)
        dialog.wait_event("shown", timeout=20)
        click = dialog.wait_event("click", timeout=10)
        self.assertEqual(click["caption"], "OK")
        cols = self.record.new_line_for("e2e record stayed", before)
        print(f"\nthe record's line: {cols}")
        self.assertTrue(dialog.running(), "the dialog closed: the probe's --stays did not hold it")
        self.assertEqual(cols[3:], ["OK", "Button", "stayed"])


if __name__ == "__main__":
    unittest.main()
