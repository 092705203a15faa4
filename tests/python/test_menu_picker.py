"""The tray-menu picker the e2e tier and the bench share (tests/e2e/vennik.py): another
process cannot read a popup menu's items, so the picker finds them by their ink in a
screenshot and picks one by its place. Here on a menu drawn as Wine draws Vennik's: seven
items, two separator lines, a check mark, the item under the pointer selected (light text on
the selection's bar, as Wine 10 draws it as soon as the menu opens under the pointer), and
no Wine needed."""

import pathlib
import sys
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tests" / "e2e"))
import vennik  # noqa: E402

FACE, INK, SHADOW, LIGHT = (212, 208, 200), (0, 0, 0), (128, 128, 128), (255, 255, 255)
BAR, BAR_TEXT = (48, 150, 250), (255, 255, 255)  # the selection: COLOR_MENUHILIGHT, COLOR_HIGHLIGHTTEXT


def colorref(rgb):
    return rgb[0] | rgb[1] << 8 | rgb[2] << 16
# As Vennik's menu reads, top to bottom; None is a separator.
LAYOUT = ["サインアウト", None, "一時停止", "応答の記録を開く", "設定ファイルを開く", "Windows の起動時に開始", None,
          "About Vennik", "Vennik の終了"]
LEFT, TOP, WIDTH = 600, 400, 190
ITEM, SEPARATOR = 19, 9


class MenuShot:
    """A screenshot of the menu: a 3-pixel frame, items of text 9 rows high with a gap
    row inside (as a kanji has), separators as a shadow line over a light one."""

    def __init__(self, checked=(), painted=True, selected=None):
        self.rows, self.items, self.bar = {}, {}, set()
        y = TOP + 3
        for caption in LAYOUT:
            if caption is None:
                self.rows[y + 4], self.rows[y + 5] = SHADOW, LIGHT
                y += SEPARATOR
                continue
            if caption == selected:
                self.bar.update(range(y + 1, y + ITEM - 1))
            if painted:
                for row in range(y + 5, y + 14):
                    if row != y + 9:
                        self.rows[row] = BAR_TEXT if caption == selected else INK
                self.items[caption] = (y, y + ITEM)
            if caption in checked:
                self.rows[y + 3] = BAR_TEXT if caption == selected else INK  # the check mark reaches above the text
            y += ITEM
        self.rect = [LEFT, TOP, LEFT + WIDTH, y + 3]

    def pixel(self, x, y):
        face = BAR if y in self.bar and LEFT + 3 <= x < LEFT + WIDTH - 3 else FACE
        inside = LEFT + 20 <= x < LEFT + 120  # the text and the check mark's column
        return self.rows.get(y, face) if inside else face


class Desk:
    """What pick() uses of the desktop: screenshots, and the mouse."""

    def __init__(self, shots):
        self.shots, self.clicks = list(shots), []

    def screenshot(self, name):
        return self.shots.pop(0) if len(self.shots) > 1 else self.shots[0]

    def xdotool(self, *args):
        self.clicks.append(args)

    def screen(self):
        return {"menuhilight": colorref(BAR), "highlight": colorref((0, 120, 215)), "highlighttext": colorref(BAR_TEXT)}


class Picker(unittest.TestCase):
    def pick(self, caption, shots):
        desk = Desk(shots)
        menu = {"rect": shots[-1].rect}
        vennik.Vennik(desk, program=object()).pick(menu, caption)
        (move, x, y, click, button), = desk.clicks
        self.assertEqual((move, click, button), ("mousemove", "click", "1"))
        return x, y

    def test_each_item_is_clicked_in_its_place(self):
        for checked in ((), ("一時停止", "Windows の起動時に開始")):
            shot = MenuShot(checked)
            for caption in vennik.MENU_CAPTIONS:
                with self.subTest(caption, checked=checked):
                    x, y = self.pick(caption, [shot])
                    top, bottom = shot.items[caption]
                    self.assertTrue(LEFT <= x < LEFT + WIDTH and top <= y < bottom,
                                    f"clicked ({x}, {y}), the item is rows {top} to {bottom}")

    def test_each_item_is_clicked_in_its_place_with_one_selected(self):
        for selected in ("サインアウト", "Windows の起動時に開始", "Vennik の終了"):
            shot = MenuShot(("Windows の起動時に開始",), selected=selected)
            for caption in vennik.MENU_CAPTIONS:
                with self.subTest(caption, selected=selected):
                    x, y = self.pick(caption, [shot])
                    top, bottom = shot.items[caption]
                    self.assertTrue(top <= y < bottom, f"clicked ({x}, {y}), the item is rows {top} to {bottom}")

    def test_a_menu_not_painted_yet_is_waited_for(self):
        painted = MenuShot()
        x, y = self.pick("About Vennik", [MenuShot(painted=False), painted])
        top, bottom = painted.items["About Vennik"]
        self.assertTrue(top <= y < bottom)


if __name__ == "__main__":
    unittest.main()
