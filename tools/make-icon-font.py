#!/usr/bin/python3
"""Build the icon font that the main page's buttons draw their glyphs from.

Writes assets/nelvi-icons.ttf: a TrueType font with seven icons. Every
outline is made of polygons and quadratic circle pieces. Filled contours
run clockwise and holes counter-clockwise, so overlapping filled parts
simply merge under the non-zero fill rule.
"""
import math
from pathlib import Path

from fontTools.fontBuilder import FontBuilder
from fontTools.misc.timeTools import timestampFromString
from fontTools.pens.ttGlyphPen import TTGlyphPen

FAMILY = "nelvi-icons"
UNITS_PER_EM = 1000
ASCENT = 850
DESCENT = -150
BUILD_DATE = "Mon Jan  1 00:00:00 2024"
OUTPUT = Path(__file__).resolve().parent.parent / "assets" / "nelvi-icons.ttf"


# --- contours -------------------------------------------------------------

def signed_area(points):
    return sum(x0 * y1 - x1 * y0
               for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1])) / 2


def oriented(points, hole=False):
    """Clockwise for filled parts, counter-clockwise for holes (y grows upwards)."""
    clockwise = signed_area(points) < 0
    return list(points) if clockwise != hole else list(reversed(points))


def rounded(point):
    return (round(point[0]), round(point[1]))


def polygon(pen, points, hole=False):
    points = [rounded(p) for p in oriented(points, hole)]
    pen.moveTo(points[0])
    for point in points[1:]:
        pen.lineTo(point)
    pen.closePath()


def rectangle(pen, x0, y0, x1, y1, hole=False):
    polygon(pen, [(x0, y0), (x0, y1), (x1, y1), (x1, y0)], hole)


def circle(pen, cx, cy, radius, hole=False, segments=8):
    """A circle from quadratic arcs: on-curve points on the circle, control
    points on the tangents' crossings."""
    step = 2 * math.pi / segments
    reach = radius / math.cos(step / 2)
    direction = 1 if hole else -1   # counter-clockwise for holes
    on_curve = [(cx + radius * math.cos(direction * i * step),
                 cy + radius * math.sin(direction * i * step)) for i in range(segments)]
    control = [(cx + reach * math.cos(direction * (i + 0.5) * step),
                cy + reach * math.sin(direction * (i + 0.5) * step)) for i in range(segments)]
    pen.moveTo(rounded(on_curve[0]))
    for i in range(segments):
        pen.qCurveTo(rounded(control[i]), rounded(on_curve[(i + 1) % segments]))
    pen.closePath()


def arc_points(cx, cy, radius, start, end, steps):
    """Points along an arc, angles in degrees, both ends included."""
    return [(cx + radius * math.cos(math.radians(start + (end - start) * i / steps)),
             cy + radius * math.sin(math.radians(start + (end - start) * i / steps)))
            for i in range(steps + 1)]


def stadium(pen, start, end, width, hole=False):
    """A bar with round ends from start to end."""
    (x0, y0), (x1, y1) = start, end
    angle = math.degrees(math.atan2(y1 - y0, x1 - x0))
    r = width / 2
    points = (arc_points(x1, y1, r, angle - 90, angle + 90, 6)
              + arc_points(x0, y0, r, angle + 90, angle + 270, 6))
    polygon(pen, points, hole)


def rotated(points, origin, degrees):
    ox, oy = origin
    c, s = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))
    return [(ox + x * c - y * s, oy + x * s + y * c) for x, y in points]


# --- pictures -------------------------------------------------------------

def draw_plus(pen):
    cx, cy, arm, half = 392, 350, 330, 75
    polygon(pen, [
        (cx - half, cy + arm), (cx + half, cy + arm), (cx + half, cy + half),
        (cx + arm, cy + half), (cx + arm, cy - half), (cx + half, cy - half),
        (cx + half, cy - arm), (cx - half, cy - arm), (cx - half, cy - half),
        (cx - arm, cy - half), (cx - arm, cy + half), (cx - half, cy + half),
    ])


def arrow_points(flip):
    """A thick upward arrow; flip mirrors it about the icon's middle line."""
    cx, middle = 464, 350
    points = [(cx, 800), (cx + 400, 400), (cx + 170, 400), (cx + 170, -100),
              (cx - 170, -100), (cx - 170, 400), (cx - 400, 400)]
    return [(x, 2 * middle - y) if flip else (x, y) for x, y in points]


def draw_up_big(pen):
    polygon(pen, arrow_points(flip=False))


def draw_down_big(pen):
    polygon(pen, arrow_points(flip=True))


def draw_cog(pen):
    cx, cy = 428, 350
    body, tip = 320, 415
    root_half, tip_half = 14.5, 11.0   # half widths of a tooth, in degrees
    outline = []
    for tooth in range(8):
        centre = tooth * 45
        outline += arc_points(cx, cy, tip, centre - tip_half, centre + tip_half, 2)
        outline += arc_points(cx, cy, body, centre + root_half, centre + 45 - root_half, 4)
    polygon(pen, outline)
    circle(pen, cx, cy, 135, hole=True)


def draw_pencil(pen):
    # Drawn lying along the x axis with the point at the origin, then turned
    # 45 degrees so the point ends up at the lower left.
    width, point, body_end, length, gap = 230, 230, 790, 1000, 45
    half = width / 2
    parts = [
        [(0, 0), (point, half), (point, -half)],
        [(point + gap, half), (body_end, half), (body_end, -half), (point + gap, -half)],
        [(body_end + gap, half), (length, half), (length, -half), (body_end + gap, -half)],
    ]
    for part in parts:
        polygon(pen, rotated(part, (50, -90), 45))


def draw_thumbs_up(pen):
    rectangle(pen, 40, -100, 230, 450)                    # cuff
    rectangle(pen, 270, -100, 640, 535)                   # back of the hand
    fingers = [(-100, 40, 740), (65, 205, 820), (230, 370, 850), (395, 535, 830)]
    for bottom, top, reach in fingers:
        middle, thickness = (bottom + top) / 2, top - bottom
        stadium(pen, (600, middle), (reach - thickness / 2, middle), thickness)
    stadium(pen, (400, 430), (470, 710), 200)             # thumb


def draw_trash(pen):
    rectangle(pen, 40, 590, 745, 690)                     # lid
    polygon(pen, [(265, 680), (265, 800), (520, 800), (520, 680),
                  (450, 680), (450, 735), (335, 735), (335, 680)])  # handle
    polygon(pen, [(100, 540), (685, 540), (640, -100), (145, -100)])  # can
    for x in (247, 392, 537):
        rectangle(pen, x - 32, -20, x + 32, 450, hole=True)          # slots


def draw_nothing(pen):
    pass


# glyph name, code point, advance, drawing
ICONS = [
    ("plus", 0x002B, 785, draw_plus),
    ("up-big", 0x2191, 928, draw_up_big),
    ("down-big", 0x2193, 928, draw_down_big),
    ("cog", 0x2699, 857, draw_cog),
    ("pencil", 0x270E, 857, draw_pencil),
    ("thumbs-up-alt", 0xF164, 928, draw_thumbs_up),
    ("trash", 0xF1F8, 785, draw_trash),
]


# --- font -----------------------------------------------------------------

def build_glyph(draw):
    pen = TTGlyphPen(None)
    draw(pen)
    return pen.glyph()


def build_font():
    glyph_order = [".notdef"] + [name for name, _, _, _ in ICONS]
    glyphs = {".notdef": build_glyph(draw_nothing)}
    glyphs.update({name: build_glyph(draw) for name, _, _, draw in ICONS})
    advances = {".notdef": 1000}
    advances.update({name: advance for name, _, advance, _ in ICONS})

    builder = FontBuilder(UNITS_PER_EM, isTTF=True)
    builder.setupGlyphOrder(glyph_order)
    builder.setupCharacterMap({code: name for name, code, _, _ in ICONS})
    builder.setupGlyf(glyphs)
    glyf = builder.font["glyf"]
    builder.setupHorizontalMetrics({
        name: (advances[name], getattr(glyf[name], "xMin", 0)) for name in glyph_order})
    builder.setupHorizontalHeader(ascent=ASCENT, descent=DESCENT)
    builder.setupNameTable({
        "familyName": FAMILY,
        "styleName": "Regular",
        "uniqueFontIdentifier": f"{FAMILY}:Version 1.0",
        "fullName": FAMILY,
        "psName": FAMILY,
        "version": "Version 1.0",
    })
    builder.setupOS2(
        usWeightClass=400, fsSelection=0x40,
        sTypoAscender=ASCENT, sTypoDescender=DESCENT, sTypoLineGap=0,
        usWinAscent=ASCENT, usWinDescent=-DESCENT,
        achVendID="NLVI")
    builder.setupPost()
    head = builder.font["head"]
    head.fontRevision = 1.0
    # Fixed dates so that running the script again gives the same bytes.
    head.created = head.modified = timestampFromString(BUILD_DATE)
    builder.font.recalcTimestamp = False
    return builder


def main():
    OUTPUT.parent.mkdir(parents=True, exist_ok=True)
    build_font().save(OUTPUT)
    print(f"wrote {OUTPUT} ({OUTPUT.stat().st_size} bytes)")


if __name__ == "__main__":
    main()
