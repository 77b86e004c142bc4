#!/usr/bin/python3
"""Draw the donation page's two placeholder pictures.

Writes image/z.png (a heart) and image/f.png (a cup), 200 x 200 RGBA each:
a soft rounded card with a motif and a caption. They stand in for the
maintainer's own pictures and are deliberately nothing like a payment code.
"""
from pathlib import Path

from PIL import Image, ImageDraw, ImageFont

SIZE = 200
SCALE = 4
CJK_FONT = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"
CJK_SIMPLIFIED = 2   # face index of Noto Sans CJK SC in the collection
OUTPUT_DIR = Path(__file__).resolve().parent.parent / "image"


def s(value):
    return value * SCALE


def draw_card(draw, fill, border):
    draw.rounded_rectangle([s(6), s(6), s(194), s(194)], radius=s(28),
                           fill=fill, outline=border, width=s(3))


def draw_heart(draw, colour):
    # Two lobes over a triangle whose sides run along the lobes' outer edges.
    cx, cy, apart, r = 100, 68, 19, 25
    for x in (cx - apart, cx + apart):
        draw.ellipse([s(x - r), s(cy - r), s(x + r), s(cy + r)], fill=colour)
    reach = apart + r * 0.93
    draw.polygon([(s(cx - reach), s(cy + r * 0.37)), (s(cx + reach), s(cy + r * 0.37)),
                  (s(cx), s(cy + apart + r * 1.9))], fill=colour)


def draw_cup(draw, colour, steam):
    # Handle first, so the cup's body covers its inner half.
    draw.ellipse([s(118), s(74), s(152), s(110)], outline=colour, width=s(8))
    draw.rounded_rectangle([s(58), s(66), s(132), s(128)], radius=s(14), fill=colour)
    draw.rectangle([s(58), s(66), s(132), s(84)], fill=colour)
    draw.rounded_rectangle([s(48), s(132), s(150), s(140)], radius=s(4), fill=colour)
    for x in (78, 95, 112):
        draw.arc([s(x - 6), s(34), s(x + 6), s(48)], 90, 270, fill=steam, width=s(3))
        draw.arc([s(x - 6), s(46), s(x + 6), s(60)], 270, 90, fill=steam, width=s(3))


def draw_caption(draw, title, subtitle, colour):
    title_font = ImageFont.truetype(CJK_FONT, s(22), index=CJK_SIMPLIFIED)
    subtitle_font = ImageFont.truetype(CJK_FONT, s(12), index=CJK_SIMPLIFIED)
    draw.text((s(100), s(160)), title, font=title_font, fill=colour, anchor="mm")
    draw.text((s(100), s(182)), subtitle, font=subtitle_font, fill=colour, anchor="mm")


def picture(fill, border, ink, draw_motif, title, subtitle):
    image = Image.new("RGBA", (s(SIZE), s(SIZE)), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw_card(draw, fill, border)
    draw_motif(draw)
    draw_caption(draw, title, subtitle, ink)
    return image.resize((SIZE, SIZE), Image.LANCZOS)


def heart_picture():
    rose = (0xD9, 0x6C, 0x7F, 255)
    return picture((0xFB, 0xEE, 0xF0, 255), (0xEE, 0xC5, 0xCC, 255), (0x8A, 0x4A, 0x55, 255),
                   lambda draw: draw_heart(draw, rose), "感谢支持", "z.png")


def cup_picture():
    brown = (0xA0, 0x6E, 0x3C, 255)
    steam = (0xC9, 0xA8, 0x82, 255)
    return picture((0xFA, 0xF3, 0xE8, 255), (0xE8, 0xD5, 0xB8, 255), (0x7A, 0x55, 0x30, 255),
                   lambda draw: draw_cup(draw, brown, steam), "请喝咖啡", "f.png")


def main():
    OUTPUT_DIR.mkdir(parents=True, exist_ok=True)
    for name, make in (("z.png", heart_picture), ("f.png", cup_picture)):
        path = OUTPUT_DIR / name
        make().save(path, format="PNG", optimize=True)
        print(f"wrote {path} ({path.stat().st_size} bytes)")


if __name__ == "__main__":
    main()
