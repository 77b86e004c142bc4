#!/usr/bin/python3
"""Check assets/nelvi-icons.ttf and draw a sheet of its glyphs for a look.

Usage: /usr/bin/python3 tools/check-icon-font.py [sheet.png]
The sheet goes to /tmp/nelvi-icons-sheet.png unless a path is given.
"""
import sys
from pathlib import Path

from fontTools.ttLib import TTFont
from PIL import Image, ImageDraw, ImageFont

FONT = Path(__file__).resolve().parent.parent / "assets" / "nelvi-icons.ttf"
EXPECTED_CMAP = {
    0x002B: "plus", 0x2191: "up-big", 0x2193: "down-big", 0x2699: "cog",
    0x270E: "pencil", 0xF164: "thumbs-up-alt", 0xF1F8: "trash",
}
EXPECTED_NAMES = {1: "nelvi-icons", 2: "Regular", 4: "nelvi-icons",
                  5: "Version 1.0", 6: "nelvi-icons"}


def check_font():
    font = TTFont(FONT)
    problems = []
    order = font.getGlyphOrder()
    if order != [".notdef"] + list(EXPECTED_CMAP.values()):
        problems.append(f"glyph order {order}")
    for table in ("cmap", "glyf", "head", "hhea", "hmtx", "loca", "maxp", "name", "OS/2", "post"):
        if table not in font:
            problems.append(f"missing table {table}")
    for subtable in font["cmap"].tables:
        if subtable.cmap != EXPECTED_CMAP:
            problems.append(f"cmap subtable {subtable.platformID}/{subtable.platEncID}: {subtable.cmap}")
    for name_id, text in EXPECTED_NAMES.items():
        found = font["name"].getDebugName(name_id)
        if found != text:
            problems.append(f"name {name_id} is {found!r}, want {text!r}")
    if font["head"].unitsPerEm != 1000:
        problems.append("units per em")
    if font["hmtx"][".notdef"][0] != 1000:
        problems.append(".notdef advance")
    return problems


def draw_sheet(path):
    size, cell = 160, 220
    font = ImageFont.truetype(str(FONT), size)
    sheet = Image.new("RGB", (cell * len(EXPECTED_CMAP), cell + 100), "white")
    draw = ImageDraw.Draw(sheet)
    for i, code in enumerate(EXPECTED_CMAP):
        x = i * cell
        draw.rectangle([x + 10, 20, x + cell - 10, cell], outline=(220, 220, 220))
        draw.text((x + 30, 30), chr(code), font=font, fill="black")
    small = ImageFont.truetype(str(FONT), 24)
    draw.text((20, cell + 30), "".join(chr(c) + " " for c in EXPECTED_CMAP), font=small, fill="black")
    sheet.save(path)


def main():
    problems = check_font()
    for problem in problems:
        print("problem:", problem)
    sheet = Path(sys.argv[1]) if len(sys.argv) > 1 else Path("/tmp/nelvi-icons-sheet.png")
    draw_sheet(sheet)
    print(f"{FONT.stat().st_size} bytes, {len(problems)} problems, sheet at {sheet}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
