#!/usr/bin/python3
"""Draw the window icon: a green disc with two white clock hands.

Writes assets/icon.png (200 x 200, 8-bit RGBA). Drawn at 4x and scaled
down so the disc edge and the hand ends come out anti-aliased.
"""
import math
from pathlib import Path

from PIL import Image, ImageDraw

SIZE = 200
SCALE = 4
MARGIN = 8
GREEN = (0x7E, 0xA5, 0x6A, 255)
WHITE = (255, 255, 255, 255)
HAND_WIDTH = 16
MINUTE_HAND = (0, -58)   # straight up
HOUR_HAND = (42, 42)     # down-right at 45 degrees

OUTPUT = Path(__file__).resolve().parent.parent / "assets" / "icon.png"


def scaled(value):
    return value * SCALE


def draw_hand(draw, centre, tip):
    """A thick line with round caps; the outer edge of the cap sits at the tip."""
    cx, cy = centre
    width = scaled(HAND_WIDTH)
    radius = width / 2
    length = math.hypot(*tip)
    reach = scaled(length) - radius
    end = (cx + reach * tip[0] / length, cy + reach * tip[1] / length)
    draw.line([centre, end], fill=WHITE, width=width)
    for x, y in (centre, end):
        draw.ellipse([x - radius, y - radius, x + radius, y + radius], fill=WHITE)


def draw_icon():
    big = scaled(SIZE)
    image = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    inset = scaled(MARGIN)
    draw.ellipse([inset, inset, big - inset - 1, big - inset - 1], fill=GREEN)
    centre = (big / 2, big / 2)
    draw_hand(draw, centre, MINUTE_HAND)
    draw_hand(draw, centre, HOUR_HAND)
    small = image.resize((SIZE, SIZE), Image.LANCZOS)
    clear_margin(small)
    return small


def clear_margin(image):
    """LANCZOS rings a little past the disc edge; keep the margin fully transparent."""
    radius = SIZE / 2 - MARGIN
    centre = SIZE / 2
    pixels = image.load()
    for y in range(SIZE):
        for x in range(SIZE):
            # nearest point of this pixel's square to the centre
            nx = min(max(centre, x), x + 1)
            ny = min(max(centre, y), y + 1)
            if math.hypot(nx - centre, ny - centre) >= radius:
                pixels[x, y] = (0, 0, 0, 0)


def main():
    OUTPUT.parent.mkdir(parents=True, exist_ok=True)
    draw_icon().save(OUTPUT, format="PNG", optimize=True)
    print(f"wrote {OUTPUT} ({OUTPUT.stat().st_size} bytes)")


if __name__ == "__main__":
    main()
