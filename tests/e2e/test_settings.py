"""Vennik follows its settings file under Wine (code page 932): a UTF-8 file without a mark
in %APPDATA%\\Vennik says `Words = 続行, OK` and `IgnoreTitles = 確認`; a dialog with a
続行(&C) button is pressed, a dialog titled 確認 is not, a message box with はい / いいえ is
not. The file changed to `Words = YES` while Vennik runs: a Yes button is pressed within
2 s. A broken file: Vennik's error box stays on the screen, names the file and the line,
and an OK box is still answered meanwhile."""

import time
import unittest

import driver
import vennik
from vennik import Desktop, Vennik, settings_file, start_dialog

FIRST = "[Watch]\r\nWords = 続行, OK\r\nIgnoreTitles = 確認\r\n"
CHANGED = "[Watch]\r\nWords = YES\r\n"
BROKEN = "[Watch]\r\nWords = OK\r\nColour = red\r\n"


class OurVennik(Vennik):
    """Vennik, whose error box is captioned "Vennik" as its mascot window is: the mascot
    is the one of the class library's form class."""

    def _one(self, caption):
        found = [w for w in self.windows()
                 if w["caption"] == caption and w["class"] == "TForm" and w["rect"][2] > w["rect"][0]]
        if len(found) != 1:
            raise AssertionError(f"expected one form captioned {caption!r} of Vennik, found {found}")
        return found[0]


class SettingsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.desk = Desktop()
        cls.file = settings_file(cls)
        cls.write(FIRST)

    @classmethod
    def write(cls, text):
        # In place, as Notepad saves.
        with open(cls.file, "wb") as f:
            f.write(text.encode("utf-8"))

    def start_vennik(self, name):
        v = OurVennik(self.desk, name)
        self.addCleanup(v.stop)
        return v

    def dialog(self, name, caption, *controls, seconds=30):
        d = start_dialog(self.desk, "custom", "--caption", caption, "--seconds", seconds, *controls, name=name)
        self.addCleanup(d.stop)
        shown = d.wait_event("shown", timeout=20)
        self.desk.bring_to_front(d, shown, f"the dialog {caption!r}")
        return d, shown

    def assert_not_pressed_for(self, seconds, program, v, what):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            self.assertFalse(v.mascot()["visible"], f"the mascot came out for {what}")
        self.assertEqual([e for e in program.events() if e.get("event") == "click"], [], f"{what} was pressed")

    def test_1_words_and_titles_of_the_file(self):
        v = self.start_vennik("settings-words")

        proceed, _ = self.dialog("proceed", "e2e インストール", "--button", "続行(&C)")
        result = proceed.wait_event("result", timeout=10)
        self.assertEqual((result["end"], result["pressed"]), ("clicked", "Button:続行(&C)"), proceed.output())
        click = next(e for e in proceed.events() if e.get("event") == "click")
        print(f"\n続行(&C): pressed {click['ms']} ms after it appeared")

        # The mascot lingers a second after a press: gone before the next dialog,
        # so that what follows is about that dialog alone.
        driver.wait_for("the mascot to go after the press", lambda: not v.mascot()["visible"], timeout=5)
        titled, shown = self.dialog("titled", "確認", "--button", "OK", seconds=60)
        self.assert_not_pressed_for(2.5, titled, v, "the dialog titled 確認")
        self.desk.post(shown["hwnd"], driver.WM_CLOSE)
        self.assertEqual(titled.wait_event("result", timeout=10)["end"], "closed")

        box = start_dialog(self.desk, "msgbox", "yesno", "--caption", "e2e yesno", "--text", "続けますか?",
                           name="settings-yesno")
        self.addCleanup(box.stop)
        box.wait_event("shown", timeout=20)
        self.assert_not_pressed_for(2.5, box, v, "the はい / いいえ box")
        self.assertTrue(box.running(), "the はい / いいえ box ended: something pressed it")
        box.stop()

    def test_2_a_change_counts_within_two_seconds(self):
        self.write(FIRST)
        v = self.start_vennik("settings-change")
        yes, _ = self.dialog("yes", "e2e Yes", "--button", "Yes", seconds=60)
        self.assert_not_pressed_for(1.5, yes, v, "Yes under the first words")

        written = time.monotonic()
        self.write(CHANGED)
        click = driver.wait_for("the Yes button to be pressed",
                                lambda: next((e for e in yes.events() if e.get("event") == "click"), None),
                                timeout=10, interval=0.02)
        seen = time.monotonic() - written
        print(f"\nfile changed to Words = YES: the Yes button pressed {seen * 1000:.0f} ms later "
              f"(as seen from Linux; the press itself is 800 ms after the find)")
        self.assertEqual(click["caption"], "Yes")
        self.assertLessEqual(seen, 2.0, "the changed file did not count within 2 s")

    def test_3_a_broken_file_shows_one_box_and_the_rest_applies(self):
        self.write(BROKEN)
        v = self.start_vennik("settings-broken")
        box = self.desk.find(caption="Vennik", cls="#32770", image=v.app.image, timeout=10)
        texts = [c.get("caption", "") for c in self.desk.children(box["hwnd"])]
        text = "\n".join(texts)
        windows_path = "C:\\users\\"
        self.assertIn("Vennik.ini", text, f"the box does not name the file: {texts}")
        self.assertIn(windows_path.lower(), text.lower(), f"the box does not give the file's folder: {texts}")
        self.assertIn("3 行目", text, f"the box does not name the line: {texts}")

        # The rest applies (Words = OK), and the watcher goes on while the box waits.
        ok = start_dialog(self.desk, "msgbox", "okcancel", "--caption", "e2e ok", "--text", "続けますか?",
                          name="settings-ok")
        self.addCleanup(ok.stop)
        ok.wait_event("shown", timeout=20)
        result = ok.wait_event("result", timeout=10)
        self.assertEqual(result["result"], vennik.IDOK)
        print(f"\nOK box answered {result['ms']} ms after it appeared, with Vennik's error box open")

        # The error box is still there, and only one.
        boxes = [w for w in self.desk.windows(image=v.app.image) if w["class"] == "#32770" and w["visible"]]
        self.assertEqual(len(boxes), 1, f"expected Vennik's one error box, found {boxes}")
        self.assertEqual(boxes[0]["hwnd"], box["hwnd"])
        self.desk.screenshot("settings-error-box")


if __name__ == "__main__":
    unittest.main()
