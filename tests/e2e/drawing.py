"""Runs a diagram program headless and reads what it leaves: the trace of its
graphics calls and the PNG of its screen."""
import struct
import subprocess
from dataclasses import dataclass

from harness import run

# What a drawing or colour call writes when graphics could not start.
GRAPHICS_STOP = b"\r\nGraphics Error: Graphics not initialized (use 'initgraph')\r\n\r\n"

BLACK, BLUE, GREEN, CYAN = (0, 0, 0), (0, 0, 0xAA), (0, 0xAA, 0), (0, 0xAA, 0xAA)
MAGENTA, DARK_GREY, YELLOW, WHITE = (0xAA, 0, 0xAA), (0x55, 0x55, 0x55), (0xFF, 0xFF, 0x55), \
    (0xFF, 0xFF, 0xFF)


@dataclass
class Image:
    width: int
    height: int
    rgb: bytes

    def at(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.rgb[i:i + 3])

    def colours_in(self, left, top, right, bottom):
        """The set of colours in the box, corners included."""
        return {self.at(x, y) for y in range(top, bottom + 1) for x in range(left, right + 1)}

    def letters(self, left, top, count, colour):
        """Which pixels of "count" 8x8 letters from (left, top) are in the colour."""
        return [[self.at(x, y) == colour for x in range(left, left + 8 * count)]
                for y in range(top, top + 8)]

    def scaled(self, factor):
        rows = []
        for y in range(self.height):
            row = self.rgb[3 * y * self.width:3 * (y + 1) * self.width]
            wide = b"".join(row[i:i + 3] * factor for i in range(0, len(row), 3))
            rows.append(wide * factor)
        return Image(self.width * factor, self.height * factor, b"".join(rows))


def png_header(path):
    """(width, height, bit depth, colour type) from the PNG's IHDR chunk."""
    data = open(path, "rb").read(33)
    assert data[:8] == b"\x89PNG\r\n\x1a\n" and data[12:16] == b"IHDR", f"{path} is not a PNG"
    return struct.unpack(">IIBB", data[16:26])


def read_image(path):
    width, height, _, _ = png_header(path)
    rgb = subprocess.run(["/usr/bin/convert", str(path), "-depth", "8", "rgb:-"],
                         capture_output=True, check=True).stdout
    assert len(rgb) == 3 * width * height
    return Image(width, height, rgb)


@dataclass
class Drawn:
    result: object
    trace: list
    image: object  # None when no PNG was written


def run_drawn(name, answers, tmp_path, screen="png"):
    """Runs the program with its screen as a PNG (or OSDEMO_SCREEN=screen) and a trace."""
    png, trace = tmp_path / "screen.png", tmp_path / "trace.txt"
    env = {"OSDEMO_SCREEN": f"png:{png}" if screen == "png" else screen,
           "OSDEMO_TRACE": str(trace)}
    result = run(name, answers, env=env)
    lines = trace.read_text().splitlines() if trace.exists() else []
    return Drawn(result, lines, read_image(png) if png.exists() else None)
