"""The harness itself: the desktop that every later e2e test stands on."""

import copy
import subprocess
import unittest

import driver
from driver import Desktop, wait_for

ADDR_NO_RANDOMIZE = 0x0040000  # <linux/personality.h>
SHARED_USER_DATA = 0x7FFE0000  # where Wine maps the page it shares with every program

# Preloaded, takes the page at Wine's address before Wine does, as the loader's heap
# takes it now and then when the address space is laid out at random.
TAKE_THE_SHARED_USER_DATA_PAGE = """
#include <sys/mman.h>
__attribute__((constructor)) static void take(void) {
  mmap((void*)0x7ffe0000, 4096, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
}
"""


class HarnessDesktop(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.desk = Desktop()

    def test_virtual_desktop_is_1024x768_with_code_page_932(self):
        screen = self.desk.screen()
        self.assertEqual((screen["cx"], screen["cy"]), (1024, 768))
        self.assertEqual(screen["acp"], 932, "LANG=ja_JP.UTF-8 should give ANSI code page 932")
        self.assertIsNotNone(screen["tray"], "the virtual desktop has no Shell_TrayWnd")

    def test_the_menus_font_draws_japanese(self):
        # Vennik's menu is Japanese, as a Japanese Windows' menu font draws it. Wine 10's
        # menu font has no Japanese of its own: the harness links it to IPA Gothic
        # (scripts/lib/wine.sh), else each character would show as an empty box.
        text = "サインアウト一時停止応答の記録を開く設定ファイル起動時に開始終了はいいいえ"
        font, *chars = self.desk.probe("menufont", text)
        missing = "".join(c["char"] for c in chars if not c["drawn"])
        self.assertEqual(len(chars), len(text))
        self.assertEqual(missing, "", f"the menus' font ({font['font']}, drawn as {font['face']}) draws boxes")

    def test_screenshot_shows_a_window_where_windows_puts_it(self):
        x, y, w, h = 200, 150, 64, 48
        painter = self.desk.start(self.desk.probe_exe, "colorwin", x, y, w, h, "FF00FF",
                                  "--seconds", 60, name="colorwin")
        self.addCleanup(painter.stop)
        win = self.desk.find(caption="probe colour", image=painter.image)
        self.assertEqual(win["rect"], [x, y, x + w, y + h])

        def painted():
            shot = self.desk.screenshot("harness-colorwin")
            return shot if shot.pixel(x + w // 2, y + h // 2) == (255, 0, 255) else None
        shot = wait_for("the magenta window on the screenshot", painted)
        self.assertEqual((shot.width, shot.height), (1024, 768))
        for px, py in [(x, y), (x + w - 1, y), (x, y + h - 1), (x + w - 1, y + h - 1)]:
            with self.subTest(inside=(px, py)):
                self.assertEqual(shot.pixel(px, py), (255, 0, 255))
        for px, py in [(x - 1, y), (x, y - 1), (x + w, y + h - 1), (x + w - 1, y + h)]:
            with self.subTest(outside=(px, py)):
                self.assertNotEqual(shot.pixel(px, py), (255, 0, 255))

    def test_programs_start_with_no_heap_over_the_page_wine_shares_at_0x7ffe0000(self):
        # Else the loader's heap now and then lies over the page Wine maps at 0x7ffe0000,
        # and Wine ends the program at its start (scripts/lib/wine.sh). Under Wine 8 the
        # heap follows the loader, linked at 0x7d000000, unless the layout is fixed; under
        # Wine 10 the loader is position-independent and its heap lies far above the page.
        painter = self.desk.start(self.desk.probe_exe, "colorwin", 0, 0, 1, 1, "000000", "--seconds", 30,
                                  name="layout")
        self.addCleanup(painter.stop)
        self.desk.find(caption="probe colour", image=painter.image)
        pid = painter.pid()
        with open(f"/proc/{pid}/personality") as f:
            personality = int(f.read(), 16)
        self.assertTrue(personality & ADDR_NO_RANDOMIZE, f"pid {pid} has personality {personality:#x}")
        with open(f"/proc/{pid}/maps") as f:
            maps = [(int(start, 16), int(end, 16), line) for line in f
                    for start, end in [line.split()[0].split("-")]]
        page = (SHARED_USER_DATA, SHARED_USER_DATA + 0x1000)
        heaps = [(start, end) for start, end, line in maps if line.rstrip().endswith("[heap]")]
        self.assertTrue(heaps, f"pid {pid} has no heap")
        for start, end in heaps:
            self.assertFalse(start < page[1] and page[0] < end,
                             f"the heap of pid {pid} ({start:#x}-{end:#x}) lies over {SHARED_USER_DATA:#x}")
        # The page is Wine's: the wineserver's data, shared with every program, read-only.
        holder = [line.split() for start, end, line in maps if start <= page[0] and page[1] <= end]
        self.assertEqual(len(holder), 1, f"pid {pid} maps no page at {SHARED_USER_DATA:#x}")
        self.assertEqual(holder[0][1], "r--s", f"the page at {SHARED_USER_DATA:#x} of pid {pid}: {holder[0]}")

    def test_a_program_wine_ends_at_its_start_says_why_in_the_failure(self):
        # Wine's page taken by hand: Wine ends the program, and only its error line says why.
        take = self.desk.out / "take-shared-user-data.so"
        subprocess.run(["gcc", "-shared", "-fPIC", "-x", "c", "-", "-o", str(take)], check=True, timeout=60,
                       input=TAKE_THE_SHARED_USER_DATA_PAGE.encode())
        struck = copy.copy(self.desk)
        struck.env = dict(self.desk.env, LD_PRELOAD=str(take))
        with self.assertRaises(AssertionError) as failure:
            struck.probe("screen")
        self.assertIn("exit code 1", str(failure.exception))
        self.assertIn("failed to map the shared user data", str(failure.exception))

    def test_message_box_says_hai_and_reports_the_button_pressed(self):
        box_owner = self.desk.start(self.desk.probe_exe, "msgbox", "--caption", "e2e 確認",
                                    "--text", "続けますか?", "--type", driver.MB_YESNO, name="msgbox")
        self.addCleanup(box_owner.stop)
        box = self.desk.find(caption="e2e 確認", image=box_owner.image)
        self.assertEqual(box["class"], "#32770")
        buttons = {c["caption"]: c for c in self.desk.children(box["hwnd"]) if c["class"] == "Button"}
        self.assertIn("はい(&Y)", buttons, f"buttons of the box: {sorted(buttons)}")
        self.assertIn("いいえ(&N)", buttons)
        self.desk.post(buttons["はい(&Y)"]["hwnd"], driver.BM_CLICK)
        self.assertEqual(box_owner.wait(timeout=10), 0)
        self.assertIn('{"result":%d}' % driver.IDYES, box_owner.output())

    def test_taskbar_shows_at_the_bottom_while_a_tray_icon_is_held(self):
        holder = self.desk.start(self.desk.probe_exe, "trayicon", "--seconds", 60, name="trayicon")
        self.addCleanup(holder.stop)
        tray = wait_for("a visible Shell_TrayWnd",
                        lambda: (lambda t: t if t and t["visible"] else None)(self.desk.screen()["tray"]))
        left, top, right, bottom = tray["rect"]
        self.assertEqual((left, right, bottom), (0, 1024, 768))
        self.assertLess(top, bottom)
        # Closed, not killed: it takes its icon away, and the later tests find the slots free.
        window = self.desk.find(caption="probe tray", image=holder.image)
        self.desk.post(window["hwnd"], driver.WM_CLOSE)
        self.assertEqual(holder.wait(timeout=10), 0, holder.output())


if __name__ == "__main__":
    unittest.main()
