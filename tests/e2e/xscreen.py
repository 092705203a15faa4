"""The Xvfb display read straight from the X server: what the e2e tests, the run
command's demo and the bench share.

A grab of a few hundred pixels takes a millisecond or two, where a screenshot through a
Windows probe takes some 400 ms: fast enough to time what Vennik shows."""

import ctypes
import ctypes.util

from artwork import imagefile


class _XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]


class Screen:
    """Grabs of the display's root window as 32-bit little-endian pixels (B, G, R, x)."""

    def __init__(self, display):
        name = ctypes.util.find_library("X11") or "libX11.so.6"
        self._x = x = ctypes.CDLL(name)
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XDisplayWidth.argtypes = x.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x.XGetImage.restype = ctypes.POINTER(_XImage)
        x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x.XDestroyImage.argtypes = [ctypes.POINTER(_XImage)]
        x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self._dpy = x.XOpenDisplay(display.encode())
        if not self._dpy:
            raise RuntimeError(f"cannot open the X display {display}")
        self._root = x.XDefaultRootWindow(self._dpy)
        self.width = x.XDisplayWidth(self._dpy, 0)
        self.height = x.XDisplayHeight(self._dpy, 0)

    def grab(self, left, top, width, height):
        """The box (left, top, width, height) of the screen as it is now."""
        image = self._x.XGetImage(self._dpy, self._root, left, top, width, height, 0xFFFFFFFF, 2)  # ZPixmap
        if not image:
            raise RuntimeError("XGetImage failed")
        try:
            im = image.contents
            if im.bits_per_pixel != 32:
                raise RuntimeError(f"the display has {im.bits_per_pixel} bits per pixel; expected 32")
            rows = ctypes.string_at(im.data, im.bytes_per_line * height)
            stride = im.bytes_per_line
        finally:
            self._x.XDestroyImage(image)
        return Frame(left, top, width, height, rows, stride)

    def close(self):
        if self._dpy:
            self._x.XCloseDisplay(self._dpy)
            self._dpy = None


class Frame:
    """One grab, addressed in screen coordinates; `t` is for the caller to stamp."""

    def __init__(self, left, top, width, height, data, stride):
        self.left, self.top, self.width, self.height = left, top, width, height
        self._data, self._stride = data, stride
        self.t = 0.0

    def _row(self, y, x0, x1):
        """The pixels (x0..x1) of screen row y, clipped to the frame."""
        x0, x1 = max(x0, self.left), min(x1, self.left + self.width)
        if not (self.top <= y < self.top + self.height) or x0 >= x1:
            return b""
        start = (y - self.top) * self._stride + (x0 - self.left) * 4
        return self._data[start:start + (x1 - x0) * 4]

    def pixel(self, x, y):
        """(r, g, b) of a screen pixel, or None outside the frame."""
        p = self._row(y, x, x + 1)
        return (p[2], p[1], p[0]) if p else None

    def pixels(self):
        """Every pixel of the frame as (r, g, b), row by row."""
        return [self.pixel(x, y) for y in range(self.top, self.top + self.height)
                for x in range(self.left, self.left + self.width)]

    def differs(self, other, rect, step=3):
        """The share of the pixels of rect (left, top, w, h), sampled every `step`, that
        differ between this frame and `other`."""
        left, top, w, h = rect
        total = changed = 0
        for y in range(top, top + h, step):
            a, b = self._row(y, left, left + w), other._row(y, left, left + w)
            for i in range(0, min(len(a), len(b)), 4 * step):
                total += 1
                changed += a[i:i + 3] != b[i:i + 3]
        return changed / total if total else 0.0

    def black(self, rect):
        """How many pixels of rect are black."""
        left, top, w, h = rect
        count = 0
        for y in range(top, top + h):
            row = self._row(y, left, left + w)
            count += bytes(b | g | r for b, g, r in zip(row[0::4], row[1::4], row[2::4])).count(0)
        return count

    def rgb(self):
        """The frame as packed RGB rows."""
        rgb = bytearray(self.width * self.height * 3)
        for y in range(self.height):
            row = self._data[y * self._stride:y * self._stride + self.width * 4]
            out = y * self.width * 3
            rgb[out:out + self.width * 3:3] = row[2::4]
            rgb[out + 1:out + self.width * 3:3] = row[1::4]
            rgb[out + 2:out + self.width * 3:3] = row[0::4]
        return bytes(rgb)

    def save_png(self, path):
        imagefile.write_png(path, self.width, self.height, self.rgb(), level=6)

