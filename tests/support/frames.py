"""Frames of the screen in quick succession: XGetImage through libX11 with
ctypes, a few milliseconds a frame, where `import -window root` takes a
tenth of a second and misses what lasts less."""

import ctypes
import time

from PIL import Image

from xsession import _libx11

_ALL_PLANES = ctypes.c_ulong(-1).value
_Z_PIXMAP = 2


class _XImage(ctypes.Structure):
    # Only the leading fields are read; the rest of the structure (and its
    # function table) stays with libX11.
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_char)), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


class FrameGrabber:
    """Grabs a rectangle of the root window of `display` as RGB images.
    The server's 24-bit visual stores a pixel in 32 bits, blue first."""

    def __init__(self, display):
        self.x11 = _libx11()
        self.x11.XGetImage.restype = ctypes.POINTER(_XImage)
        self.x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                       ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x11.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.dpy = self.x11.XOpenDisplay(display.encode())
        if not self.dpy:
            raise RuntimeError(f"cannot open display {display}")
        self.root = self.x11.XDefaultRootWindow(self.dpy)

    def grab(self, x, y, width, height):
        image = self.x11.XGetImage(self.dpy, self.root, x, y, width, height, _ALL_PLANES, _Z_PIXMAP)
        if not image:
            raise RuntimeError("XGetImage failed")
        try:
            info = image.contents
            if info.bits_per_pixel != 32:
                raise RuntimeError(f"{info.bits_per_pixel} bits a pixel; 32 expected")
            raw = ctypes.string_at(info.data, info.bytes_per_line * info.height)
            return Image.frombuffer("RGB", (info.width, info.height), raw, "raw", "BGRX", info.bytes_per_line, 1)
        finally:
            # XDestroyImage is a macro: what it frees, freed by hand.
            self.x11.XFree(image.contents.data)
            self.x11.XFree(image)

    def frames(self, rect, seconds, until=None):
        """(time since the start, image) pairs for `seconds`, as fast as the
        server answers; stops early once `until(image)` holds for a frame."""
        start = time.monotonic()
        taken = []
        while time.monotonic() - start < seconds:
            image = self.grab(*rect)
            taken.append((time.monotonic() - start, image))
            if until and until(image):
                break
        return taken

    def close(self):
        if self.dpy:
            self.x11.XCloseDisplay(self.dpy)
            self.dpy = None

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
