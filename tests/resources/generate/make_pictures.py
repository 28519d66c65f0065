#!/usr/bin/env python3
"""Draws the program folder's pictures in resources/Face/ from the SVG drawings below.

Needs rsvg-convert (librsvg2-bin) and ImageMagick's convert. Run from anywhere:
    python3 tests/resources/generate/make_pictures.py
Writes vestara.png (from vestara.svg), light.png, bell.png, icon3.ico, CloseMSN.bmp, about.jpg
and icon/IF.jpg, icon/NIF.jpg, icon/TM.jpg, icon/IFC.jpg, and icon/INDONESIA.png (drawn here
without rsvg: the flag beside the partner's flag on the treaty window, in the look of the sample
database's flags: a light sheen from the top left and a thin edge).
"""
import os
import struct
import subprocess
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
FACE = os.path.normpath(os.path.join(HERE, "..", "..", "..", "resources", "Face"))

# A light bulb for the "Petunjuk" rows of the dialogs' notice panels, drawn on a 16 px grid.
LIGHT = """<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">
  <defs><radialGradient id="g" cx="0.4" cy="0.35" r="0.7">
    <stop offset="0" stop-color="#fff6c2"/><stop offset="0.55" stop-color="#ffd23f"/>
    <stop offset="1" stop-color="#f0a500"/></radialGradient></defs>
  <path d="M8 1.2 A4.8 4.8 0 0 1 10.9 9.9 L10.6 11.2 L5.4 11.2 L5.1 9.9 A4.8 4.8 0 0 1 8 1.2 Z"
        fill="url(#g)" stroke="#a86b00" stroke-width="0.9" stroke-linejoin="round"/>
  <path d="M6.6 8.6 L8 6.8 L9.4 8.6" fill="none" stroke="#c98200" stroke-width="0.8"/>
  <rect x="5.6" y="11.6" width="4.8" height="1.4" rx="0.5" fill="#8a96a3"/>
  <rect x="5.9" y="13.2" width="4.2" height="1.3" rx="0.5" fill="#6b7785"/>
  <rect x="7" y="14.6" width="2" height="0.9" rx="0.4" fill="#4e5966"/>
</svg>"""

# A bell for the tax-form browser's message bar.
BELL = """<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">
  <defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1">
    <stop offset="0" stop-color="#ffd75e"/><stop offset="1" stop-color="#f0a000"/></linearGradient></defs>
  <path d="M8 1.6 C 10.9 1.6 12.2 3.9 12.2 6.6 L12.2 9.4 L13.9 11.9 L2.1 11.9 L3.8 9.4 L3.8 6.6 C 3.8 3.9 5.1 1.6 8 1.6 Z"
        fill="url(#g)" stroke="#9a6400" stroke-width="0.9" stroke-linejoin="round"/>
  <circle cx="8" cy="13.4" r="1.6" fill="#9a6400"/>
  <path d="M6 4.2 C 5.4 5 5.2 5.9 5.2 7" fill="none" stroke="#fff3c4" stroke-width="0.9" stroke-linecap="round"/>
</svg>"""

# The update pop-up's icon: a download into a tray, on a bright disc that reads well on red.
UPDATE = """<svg xmlns="http://www.w3.org/2000/svg" width="48" height="48" viewBox="0 0 48 48">
  <defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1">
    <stop offset="0" stop-color="#4cc38a"/><stop offset="1" stop-color="#178a4f"/></linearGradient></defs>
  <circle cx="24" cy="24" r="22" fill="#ffffff"/>
  <circle cx="24" cy="24" r="19.5" fill="url(#g)"/>
  <path d="M20.5 9.5 H27.5 V20.5 H33 L24 30 L15 20.5 H20.5 Z" fill="#ffffff"/>
  <path d="M12.5 28 V34.5 H35.5 V28" fill="none" stroke="#ffffff" stroke-width="3.6"
        stroke-linecap="round" stroke-linejoin="round"/>
</svg>"""

# Treaty status badges (48 px, on the info strip's colour RGB(228, 236, 247)).
STATUS_BG = "#e4ecf7"
STATUS = {
    # In Force: a green check.
    "IF": ("#2fa866", "#1d7c48", '<path d="M14 24.5 L21 31.5 L34.5 17" fill="none" stroke="#fff" stroke-width="5" stroke-linecap="round" stroke-linejoin="round"/>'),
    # Not In Force (signed, not yet effective): an amber hourglass.
    "NIF": ("#f2a531", "#c77a06", '<path d="M16.5 13 H31.5 M16.5 35 H31.5 M18.5 13.5 C18.5 20 29.5 22 29.5 24 C29.5 26 18.5 28 18.5 34.5 M29.5 13.5 C29.5 20 18.5 22 18.5 24 C18.5 26 29.5 28 29.5 34.5" fill="none" stroke="#fff" stroke-width="3" stroke-linecap="round"/>'),
    # Terminated: a red cross.
    "TM": ("#dc4a4a", "#a82a2a", '<path d="M17 17 L31 31 M31 17 L17 31" fill="none" stroke="#fff" stroke-width="5" stroke-linecap="round"/>'),
    # In Force, changed: a blue check with a pen stroke.
    "IFC": ("#2f7fd0", "#1a5a9c", '<path d="M12.5 25 L19 31.5 L30 19.5" fill="none" stroke="#fff" stroke-width="4.5" stroke-linecap="round" stroke-linejoin="round"/><path d="M29 32.5 L35.5 26 L38 28.5 L31.5 35 L28.2 35.8 Z" fill="#fff"/>'),
}


def status_svg(fill, edge, glyph):
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="48" height="48" viewBox="0 0 48 48">
  <rect width="48" height="48" fill="{STATUS_BG}"/>
  <circle cx="24" cy="25" r="20" fill="#000" opacity="0.10"/>
  <circle cx="24" cy="24" r="20" fill="{fill}" stroke="{edge}" stroke-width="2"/>
  <path d="M9 19 A16 16 0 0 1 39 19" fill="none" stroke="#fff" stroke-opacity="0.25" stroke-width="3"/>
  {glyph}
</svg>"""


# The About box picture: its whole client area (the box is 8985 x 5610 twips, about 600 x 374
# pixels at 96 dpi with its frame); text stays clear of the right and bottom edges, which the
# frame may cover.
ABOUT = """<svg xmlns="http://www.w3.org/2000/svg" width="600" height="374" viewBox="0 0 600 374">
  <defs>
    <linearGradient id="bg" x1="0" y1="0" x2="1" y2="1">
      <stop offset="0" stop-color="#0b2f55"/><stop offset="0.6" stop-color="#134b7e"/>
      <stop offset="1" stop-color="#1d6fa8"/></linearGradient>
    <radialGradient id="glow" cx="0.85" cy="0.05" r="0.7">
      <stop offset="0" stop-color="#ffffff" stop-opacity="0.22"/>
      <stop offset="1" stop-color="#ffffff" stop-opacity="0"/></radialGradient>
    <linearGradient id="band" x1="0" y1="0" x2="1" y2="0">
      <stop offset="0" stop-color="#e59a12"/><stop offset="1" stop-color="#ffd36b"/></linearGradient>
  </defs>
  <rect width="600" height="374" fill="url(#bg)"/>
  <rect width="600" height="374" fill="url(#glow)"/>
  <g fill="none" stroke="#ffffff" stroke-opacity="0.07" stroke-width="1.5">
    <path d="M-20 300 C 150 230, 330 360, 620 250"/>
    <path d="M-20 320 C 160 250, 340 380, 620 270"/>
    <path d="M-20 340 C 170 270, 350 400, 620 290"/>
  </g>
  <g transform="translate(424 40)" opacity="0.10" fill="#ffffff">
    <rect x="0" y="0" width="140" height="180" rx="8"/>
  </g>
  <g transform="translate(410 54)" opacity="0.16" fill="#ffffff">
    <rect x="0" y="0" width="140" height="180" rx="8"/>
  </g>
  <g transform="translate(396 68)">
    <rect x="0" y="0" width="140" height="180" rx="8" fill="#f7fafd"/>
    <rect x="16" y="18" width="80" height="9" rx="3" fill="#1d6fa8"/>
    <g fill="#c6d4e3"><rect x="16" y="40" width="108" height="5" rx="2"/><rect x="16" y="52" width="96" height="5" rx="2"/>
      <rect x="16" y="64" width="104" height="5" rx="2"/><rect x="16" y="76" width="70" height="5" rx="2"/>
      <rect x="16" y="96" width="108" height="5" rx="2"/><rect x="16" y="108" width="88" height="5" rx="2"/>
      <rect x="16" y="120" width="100" height="5" rx="2"/></g>
    <circle cx="108" cy="150" r="16" fill="none" stroke="#e59a12" stroke-width="3"/>
    <path d="M100 150 L106 156 L117 144" fill="none" stroke="#e59a12" stroke-width="3" stroke-linecap="round" stroke-linejoin="round"/>
  </g>
  LOGO
  <text x="40" y="196" font-family="DejaVu Sans, Segoe UI, Arial, sans-serif" font-size="46" font-weight="bold" fill="#ffffff">Vestara <tspan fill="#ffd36b">6.0</tspan></text>
  <text x="42" y="228" font-family="DejaVu Sans, Segoe UI, Arial, sans-serif" font-size="18" font-weight="bold" fill="#dbe8f6" letter-spacing="0.6">Pustaka Perpajakan Indonesia</text>
  <rect x="42" y="244" width="120" height="4" rx="2" fill="url(#band)"/>
  <text x="42" y="276" font-family="DejaVu Sans, Segoe UI, Arial, sans-serif" font-size="12.5" fill="#a9c3de">Peraturan Pajak &#183; Bea Cukai &#183; P3B &#183; Kurs KMK &amp; BI</text>
  <text x="42" y="296" font-family="DejaVu Sans, Segoe UI, Arial, sans-serif" font-size="12.5" fill="#a9c3de">Putusan Pengadilan Pajak &#183; Kliping &#183; Artikel &#183; e-Learning</text>
  <text x="42" y="316" font-family="DejaVu Sans, Segoe UI, Arial, sans-serif" font-size="12.5" fill="#a9c3de">Formulir &#183; Kalkulator PPh 21 dan Pajak Standar</text>
</svg>"""


def nested_logo(x, y, size):
    """The product mark from vestara.svg as a nested drawing, its ids made unique."""
    with open(os.path.join(FACE, "vestara.svg"), encoding="utf-8") as f:
        text = f.read()
    body = text[text.index(">", text.index("<svg")) + 1:text.rindex("</svg>")]
    for ident in ("bg", "gold", "page"):
        body = body.replace(f'id="{ident}"', f'id="logo-{ident}"').replace(f"url(#{ident})", f"url(#logo-{ident})")
    return f'<svg x="{x}" y="{y}" width="{size}" height="{size}" viewBox="0 0 256 256">{body}</svg>'


def run(*args):
    subprocess.run(args, check=True)


def svg_to_png(svg, png, size_w, size_h=None):
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False) as f:
        f.write(svg)
        name = f.name
    try:
        run("rsvg-convert", "-w", str(size_w), "-h", str(size_h or size_w), name, "-o", png)
    finally:
        os.unlink(name)


def close_bitmap(path):
    """13 x 13 close button, 24-bit BMP. Black is the transparent colour where it is shown, so
    the drawing uses no black and no anti-aliased edges (they would fringe darkly on red)."""
    n = 13
    white, face, edge = (255, 255, 255), (222, 66, 66), (255, 214, 214)
    px = [[(0, 0, 0)] * n for _ in range(n)]
    for y in range(n):
        for x in range(n):
            corner = (x in (0, n - 1)) and (y in (0, n - 1))
            if corner:
                continue
            border = x in (0, n - 1) or y in (0, n - 1)
            px[y][x] = edge if border else face
    for i in range(3, n - 3):
        for dx in (0, 1):
            for x, y in ((i + dx, i), (n - 1 - i - dx, i)):
                if 2 <= x <= n - 3:
                    px[y][x] = white
    row = n * 3
    pad = (4 - row % 4) % 4
    data = b"".join(
        b"".join(struct.pack("BBB", b, g, r) for (r, g, b) in px[y]) + b"\0" * pad
        for y in reversed(range(n)))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, n, n, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


def write_png(path, width, height, pixel):
    """An RGB PNG of pixel(x, y) -> (r, g, b)."""
    raw = b"".join(b"\0" + bytes(c for x in range(width) for c in pixel(x, y)) for y in range(height))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def indonesia_flag(path, width=96, height=64):
    """Red over white, with the sheen and edge the sample flags carry."""
    stops = [(0.0, (255, 255, 255, 46)), (0.45, (255, 255, 255, 0)), (0.55, (0, 0, 0, 18)), (1.0, (0, 0, 0, 34))]
    def sheen(t):
        for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
            if t <= t1:
                k = 0 if t1 == t0 else (t - t0) / (t1 - t0)
                return tuple(a + (b - a) * k for a, b in zip(c0, c1))
        return stops[-1][1]
    def pixel(x, y):
        base = (206, 17, 38) if y < height // 2 else (255, 255, 255)
        t = ((x + 0.5) * width + (y + 0.5) * height) / (width * width + height * height)
        r, g, b, a = sheen(t)
        colour = [round(c * (1 - a / 255) + s * a / 255) for c, s in zip(base, (r, g, b))]
        if x in (0, width - 1) or y in (0, height - 1):
            colour = [round(c * (1 - 70 / 255)) for c in colour]
        return colour
    write_png(path, width, height, pixel)


def main():
    tmp = tempfile.mkdtemp()
    os.makedirs(os.path.join(FACE, "icon"), exist_ok=True)
    indonesia_flag(os.path.join(FACE, "icon", "INDONESIA.png"))
    run("rsvg-convert", "-w", "256", "-h", "256", os.path.join(FACE, "vestara.svg"), "-o",
        os.path.join(FACE, "vestara.png"))
    svg_to_png(LIGHT, os.path.join(FACE, "light.png"), 16)
    svg_to_png(BELL, os.path.join(FACE, "bell.png"), 16)
    sizes = []
    for s in (16, 32, 48):
        p = os.path.join(tmp, f"u{s}.png")
        svg_to_png(UPDATE, p, s)
        sizes.append(p)
    run("convert", *sizes, os.path.join(FACE, "icon3.ico"))
    close_bitmap(os.path.join(FACE, "CloseMSN.bmp"))
    about = ABOUT.replace("LOGO", nested_logo(40, 52, 92))
    png = os.path.join(tmp, "about.png")
    svg_to_png(about, png, 600, 374)
    run("convert", png, "-quality", "92", "-sampling-factor", "4:4:4", os.path.join(FACE, "about.jpg"))
    os.makedirs(os.path.join(FACE, "icon"), exist_ok=True)
    for name, (fill, edge, glyph) in STATUS.items():
        png = os.path.join(tmp, f"{name}.png")
        svg_to_png(status_svg(fill, edge, glyph), png, 48)
        run("convert", png, "-background", STATUS_BG, "-flatten", "-quality", "95",
            os.path.join(FACE, "icon", f"{name}.jpg"))
    print("pictures written to", FACE)


if __name__ == "__main__":
    main()
