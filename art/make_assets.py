#!/usr/bin/env python3
"""Renders the app's own pictures and sounds into assets/Resources.

Everything is drawn and synthesised here from simple shapes and tones, with nothing but
Python's standard library, so the output is the same on every machine:

    python3 art/make_assets.py            # writes every picture, atlas, sound and the sound bank
    python3 art/make_assets.py --check    # exits 1 when a written file differs from the script

To add a picture, add one line to PICTURES (path under Textures/, painter, caption); to add a
sound group, one line to SOUNDS (group name, synth); a playlist, one line to PLAYLISTS.
docs/art.md lists the names the code and the content expect.
"""

import argparse
import json
import math
import os
import struct
import sys
import wave
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
RESOURCES = os.path.join(ROOT, "assets", "Resources")

# ---------------------------------------------------------------------------------------------
# Pictures
# ---------------------------------------------------------------------------------------------

# The palette: deep slate backgrounds, warm light text, one accent per kind.
INK = (18, 24, 36)
SLATE = (34, 44, 62)
MIST = (226, 232, 240)
BRASS = (214, 170, 84)
HERO = (64, 132, 196)
ENEMY = (178, 62, 58)
ALLY = (78, 160, 112)
ITEM = (150, 110, 190)
SEA = (40, 96, 128)

# Token colours, each with its own mark so that the colour is never the only sign.
TOKEN_COLOURS = {
    "White": ((236, 236, 236), "W"),
    "Blue": ((52, 112, 220), "B"),
    "Green": ((40, 160, 80), "G"),
    "Red": ((210, 50, 50), "R"),
    "Yellow": ((240, 200, 40), "Y"),
}

# The enemy groups' colours (as the code names them), each with its own letter: on the board's
# figures and the interface's colour buttons and tracker cells alike.
GROUP_COLOURS = {
    "Gray": ((93, 95, 97), "G"),
    "Black": ((34, 34, 34), "K"),
    "Purple": ((128, 56, 120), "P"),
    "Blue": ((0, 123, 155), "B"),
    "Red": ((190, 40, 40), "R"),
}

# A 5x7 font of our own for captions and marks.
FONT = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "C": ["01110", "10001", "10000", "10000", "10000", "10001", "01110"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "F": ["11111", "10000", "10000", "11110", "10000", "10000", "10000"],
    "G": ["01110", "10001", "10000", "10111", "10001", "10001", "01111"],
    "H": ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    "I": ["01110", "00100", "00100", "00100", "00100", "00100", "01110"],
    "J": ["00111", "00010", "00010", "00010", "00010", "10010", "01100"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "N": ["10001", "10001", "11001", "10101", "10011", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "Q": ["01110", "10001", "10001", "10001", "10101", "10010", "01101"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    "W": ["10001", "10001", "10001", "10101", "10101", "10101", "01010"],
    "X": ["10001", "10001", "01010", "00100", "01010", "10001", "10001"],
    "Y": ["10001", "10001", "01010", "00100", "00100", "00100", "00100"],
    "Z": ["11111", "00001", "00010", "00100", "01000", "10000", "11111"],
    "0": ["01110", "10001", "10011", "10101", "11001", "10001", "01110"],
    "1": ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    "2": ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    "3": ["11110", "00001", "00001", "01110", "00001", "00001", "11110"],
    "4": ["00010", "00110", "01010", "10010", "11111", "00010", "00010"],
    "5": ["11111", "10000", "11110", "00001", "00001", "10001", "01110"],
    "6": ["00110", "01000", "10000", "11110", "10001", "10001", "01110"],
    "7": ["11111", "00001", "00010", "00100", "01000", "01000", "01000"],
    "8": ["01110", "10001", "10001", "01110", "10001", "10001", "01110"],
    "9": ["01110", "10001", "10001", "01111", "00001", "00010", "01100"],
    " ": ["00000"] * 7,
    "-": ["00000", "00000", "00000", "11111", "00000", "00000", "00000"],
    "+": ["00000", "00100", "00100", "11111", "00100", "00100", "00000"],
    "!": ["00100", "00100", "00100", "00100", "00100", "00000", "00100"],
}


def seed_of(text):
    return zlib.crc32(text.encode("utf-8"))


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def hue(h, s=0.55, v=0.75):
    """An RGB colour from hue 0..1 (HSV)."""
    i = int(h * 6) % 6
    f = h * 6 - int(h * 6)
    p, q, t = v * (1 - s), v * (1 - s * f), v * (1 - s * (1 - f))
    r, g, b = [(v, t, p), (q, v, p), (p, v, t), (p, q, v), (t, p, v), (v, p, q)][i]
    return (int(r * 255), int(g * 255), int(b * 255))


class Canvas:
    def __init__(self, width, height, colour=(0, 0, 0), alpha=255):
        self.w, self.h = width, height
        self.px = bytearray(bytes((*colour, alpha)) * (width * height))

    def put(self, x, y, c, a=255):
        if 0 <= x < self.w and 0 <= y < self.h:
            i = (y * self.w + x) * 4
            if a >= 255:
                self.px[i:i + 4] = bytes((*c, 255))
            elif a > 0:
                ba = self.px[i + 3] / 255.0
                fa = a / 255.0
                oa = fa + ba * (1 - fa)
                for k in range(3):
                    self.px[i + k] = int(round((c[k] * fa + self.px[i + k] * ba * (1 - fa)) / oa)) if oa > 0 else 0
                self.px[i + 3] = int(round(oa * 255))

    def rect(self, x0, y0, x1, y1, c, a=255):
        for y in range(max(0, int(y0)), min(self.h, int(y1))):
            for x in range(max(0, int(x0)), min(self.w, int(x1))):
                self.put(x, y, c, a)

    def gradient(self, top, bottom):
        for y in range(self.h):
            c = mix(top, bottom, y / max(1, self.h - 1))
            row = bytes((*c, 255)) * self.w
            self.px[y * self.w * 4:(y + 1) * self.w * 4] = row

    def shape(self, inside, c, a=255, box=None):
        """Fills where inside(x, y) holds, 4x4 samples a pixel for smooth edges."""
        x0, y0, x1, y1 = box or (0, 0, self.w, self.h)
        for y in range(max(0, int(y0)), min(self.h, int(math.ceil(y1)))):
            for x in range(max(0, int(x0)), min(self.w, int(math.ceil(x1)))):
                n = 0
                for sy in range(4):
                    for sx in range(4):
                        if inside(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4):
                            n += 1
                if n:
                    self.put(x, y, c, a * n // 16)

    def circle(self, cx, cy, r, c, a=255):
        self.shape(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, c, a, (cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1))

    def ring(self, cx, cy, r, width, c, a=255):
        def inside(x, y):
            d = (x - cx) ** 2 + (y - cy) ** 2
            return (r - width) ** 2 <= d <= r * r
        self.shape(inside, c, a, (cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1))

    def rounded(self, x0, y0, x1, y1, radius, c, a=255):
        def inside(x, y):
            if x < x0 or x > x1 or y < y0 or y > y1:
                return False
            dx = max(x0 + radius - x, 0, x - (x1 - radius))
            dy = max(y0 + radius - y, 0, y - (y1 - radius))
            return dx * dx + dy * dy <= radius * radius
        self.shape(inside, c, a, (x0 - 1, y0 - 1, x1 + 1, y1 + 1))

    def polygon(self, points, c, a=255):
        def inside(x, y):
            odd = False
            j = len(points) - 1
            for i in range(len(points)):
                xi, yi = points[i]
                xj, yj = points[j]
                if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                    odd = not odd
                j = i
            return odd
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        self.shape(inside, c, a, (min(xs) - 1, min(ys) - 1, max(xs) + 1, max(ys) + 1))

    def text(self, cx, cy, text, scale, c, a=255):
        """Centred caption in the 5x7 font, `scale` pixels a dot."""
        text = text.upper()
        width = len(text) * 6 * scale - scale
        x = int(round(cx - width / 2))
        y = int(round(cy - 7 * scale / 2))
        for ch in text:
            glyph = FONT.get(ch, FONT[" "])
            for gy, row in enumerate(glyph):
                for gx, bit in enumerate(row):
                    if bit == "1":
                        self.rect(x + gx * scale, y + gy * scale, x + (gx + 1) * scale, y + (gy + 1) * scale, c, a)
            x += 6 * scale

    def fit_text(self, cx, cy, text, max_width, max_scale, c, a=255):
        scale = max(1, min(max_scale, int(max_width // max(1, len(text) * 6))))
        self.text(cx, cy, text, scale, c, a)

    def blit(self, other, ox, oy):
        for y in range(other.h):
            for x in range(other.w):
                i = (y * other.w + x) * 4
                self.put(ox + x, oy + y, tuple(other.px[i:i + 3]), other.px[i + 3])

    def png(self):
        raw = bytearray()
        for y in range(self.h):
            raw.append(0)
            raw += self.px[y * self.w * 4:(y + 1) * self.w * 4]

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def initials(caption):
    words = [w for w in caption.replace("_", " ").split() if w]
    return "".join(w[0] for w in words[:2]).upper() or "?"


def frame(cv, accent):
    """The common frame: a thin accent line inside the edge."""
    w, h = cv.w, cv.h
    t = max(2, w // 64)
    cv.rect(t, t, w - t, 2 * t, accent)
    cv.rect(t, h - 2 * t, w - t, h - t, accent)
    cv.rect(t, t, 2 * t, h - t, accent)
    cv.rect(w - 2 * t, t, w - t, h - t, accent)


def bust(cv, colour, cx, cy, size, horns=False):
    """A head-and-shoulders silhouette."""
    cv.rounded(cx - size * 0.62, cy + size * 0.25, cx + size * 0.62, cy + size * 1.2, size * 0.35, colour)
    cv.circle(cx, cy - size * 0.15, size * 0.36, colour)
    if horns:
        cv.polygon([(cx - size * 0.34, cy - size * 0.3), (cx - size * 0.5, cy - size * 0.75), (cx - size * 0.14, cy - size * 0.44)], colour)
        cv.polygon([(cx + size * 0.34, cy - size * 0.3), (cx + size * 0.5, cy - size * 0.75), (cx + size * 0.14, cy - size * 0.44)], colour)


def portrait(caption, accent, horns=False, size=256):
    s = seed_of(caption)
    back = mix(INK, accent, 0.35)
    cv = Canvas(size, size)
    cv.gradient(mix(back, MIST, 0.12), INK)
    cv.circle(size * 0.5, size * 0.42, size * 0.36, mix(accent, INK, 0.25), 160)
    bust(cv, mix(hue((s % 360) / 360.0, 0.35, 0.85), accent, 0.5), size * 0.5, size * 0.5, size * 0.42, horns)
    cv.rect(0, size * 0.8, size, size, INK, 220)
    cv.fit_text(size / 2, size * 0.9, caption, size * 0.9, max(2, size // 64), MIST)
    frame(cv, accent)
    return cv


def icon(caption, accent, horns=False, size=128):
    cv = Canvas(size, size, INK, 0)
    cv.circle(size / 2, size / 2, size * 0.47, accent)
    cv.circle(size / 2, size / 2, size * 0.40, mix(accent, INK, 0.55))
    cv.text(size / 2, size / 2, initials(caption), max(2, size // 22), MIST)
    if horns:
        cv.ring(size / 2, size / 2, size * 0.47, size * 0.04, ENEMY)
    return cv


def placement(caption, accent, size=128):
    """A standing figure's base as seen from above, with the type's initials."""
    cv = Canvas(size, size, INK, 0)
    cv.circle(size / 2, size / 2, size * 0.48, INK)
    cv.circle(size / 2, size / 2, size * 0.42, accent)
    cv.polygon([(size * 0.5, size * 0.16), (size * 0.82, size * 0.5), (size * 0.5, size * 0.84), (size * 0.18, size * 0.5)], mix(accent, MIST, 0.35))
    cv.text(size / 2, size / 2, initials(caption), max(2, size // 24), INK)
    return cv


def item(caption, _accent, size=128):
    s = seed_of(caption)
    colour = hue((s % 1000) / 1000.0, 0.45, 0.8)
    cv = Canvas(size, size)
    cv.gradient(mix(ITEM, INK, 0.55), INK)
    shape = s % 3
    c = size / 2
    if shape == 0:  # blade
        cv.polygon([(c, size * 0.12), (c + size * 0.1, size * 0.62), (c - size * 0.1, size * 0.62)], colour)
        cv.rect(c - size * 0.2, size * 0.62, c + size * 0.2, size * 0.68, BRASS)
        cv.rect(c - size * 0.04, size * 0.68, c + size * 0.04, size * 0.84, BRASS)
    elif shape == 1:  # gem
        cv.polygon([(c, size * 0.14), (c + size * 0.28, size * 0.42), (c, size * 0.8), (c - size * 0.28, size * 0.42)], colour)
        cv.polygon([(c, size * 0.14), (c + size * 0.28, size * 0.42), (c, size * 0.42)], mix(colour, MIST, 0.4))
    else:  # pouch
        cv.circle(c, size * 0.55, size * 0.26, colour)
        cv.rect(c - size * 0.1, size * 0.22, c + size * 0.1, size * 0.34, BRASS)
    cv.fit_text(c, size * 0.92, initials(caption), size * 0.5, max(2, size // 40), MIST)
    frame(cv, ITEM)
    return cv


def landscape(caption, accent, width=512, height=288):
    """A place: sky, far ridges, near ground and the name on a band."""
    s = seed_of(caption)
    cv = Canvas(width, height)
    sky = hue((s % 100) / 100.0 * 0.3 + 0.5, 0.45, 0.7)
    cv.gradient(mix(sky, MIST, 0.25), mix(sky, INK, 0.35))
    cv.circle(width * (0.2 + (s % 7) / 10.0), height * 0.25, height * 0.09, mix(BRASS, MIST, 0.4))
    for layer, shade in enumerate((0.45, 0.65, 0.82)):
        base = height * (0.55 + 0.12 * layer)
        pts = [(0, height)]
        n = 7
        for i in range(n + 1):
            x = width * i / n
            bump = ((s >> (i + layer * 3)) & 7) / 7.0
            pts.append((x, base - height * 0.12 * bump))
        pts.append((width, height))
        cv.polygon(pts, mix(sky, INK, shade))
    cv.rect(0, height * 0.8, width, height, INK, 200)
    cv.fit_text(width / 2, height * 0.9, caption, width * 0.9, max(2, height // 60), MIST)
    frame(cv, accent)
    return cv


def card(caption, accent, width=256, height=256):
    """A rule, task or product card: a large emblem over the caption."""
    cv = Canvas(width, height)
    cv.gradient(mix(accent, INK, 0.45), INK)
    cv.ring(width / 2, height * 0.42, min(width, height) * 0.28, min(width, height) * 0.05, BRASS)
    cv.text(width / 2, height * 0.42, initials(caption), max(2, min(width, height) // 28), MIST)
    cv.fit_text(width / 2, height * 0.86, caption, width * 0.9, max(2, width // 64), MIST)
    frame(cv, accent)
    return cv


def glow(_caption, accent, size=128):
    cv = Canvas(size, size, accent, 0)
    c = size / 2
    for y in range(size):
        for x in range(size):
            d = math.hypot(x + 0.5 - c, y + 0.5 - c) / c
            if d < 1:
                cv.put(x, y, mix(BRASS, MIST, 0.3), int(255 * (1 - d) ** 2))
    return cv


def logo(caption, _accent, width=768, height=256):
    cv = Canvas(width, height, INK, 0)
    cv.rounded(8, 8, width - 8, height - 8, 40, INK, 235)
    cv.ring(height * 0.5, height * 0.5, height * 0.36, height * 0.06, BRASS)
    cv.polygon([(height * 0.5, height * 0.22), (height * 0.62, height * 0.5), (height * 0.5, height * 0.78), (height * 0.38, height * 0.5)], SEA)
    cv.text(height + (width - height - 24) / 2, height / 2, caption, 10, MIST)
    return cv


def tile(caption, _accent, size=256):
    """A square of board floor: planks on a grid, the tile's name in a corner."""
    s = seed_of(caption)
    base = hue(0.08 + (s % 50) / 500.0, 0.35, 0.55)
    cv = Canvas(size, size, base)
    cells = 8
    step = size / cells
    for j in range(cells):
        for i in range(cells):
            shade = ((s >> ((i * 3 + j * 5) % 24)) & 3) / 14.0
            cv.rect(i * step + 1, j * step + 1, (i + 1) * step - 1, (j + 1) * step - 1, mix(base, INK, 0.12 + shade))
    frame(cv, mix(base, INK, 0.6))
    cv.rounded(size * 0.04, size * 0.04, size * 0.3, size * 0.16, 6, INK, 220)
    cv.text(size * 0.17, size * 0.1, caption.replace("Tile_", ""), 3, MIST)
    return cv


# Painters by kind.
PAINTERS = {
    "hero_portrait": lambda c: portrait(c, HERO),
    "hero_icon": lambda c: icon(c, HERO),
    "enemy_portrait": lambda c: portrait(c, ENEMY, horns=True),
    "enemy_icon": lambda c: icon(c, ENEMY, horns=True),
    "enemy_placement": lambda c: placement(c, ENEMY),
    "ally": lambda c: portrait(c, ALLY),
    "ally_placement": lambda c: placement(c, ALLY),
    "item": lambda c: item(c, ITEM),
    "place": lambda c: landscape(c, SEA),
    "mission": lambda c: landscape(c, BRASS),
    "cutscene": lambda c: landscape(c, BRASS, 640, 360),
    "story": lambda c: landscape(c, SEA, 640, 360),
    "card": lambda c: card(c, SEA),
    "product": lambda c: card(c, BRASS),
    "task": lambda c: card(c, ALLY),
    "glow": lambda c: glow(c, BRASS),
    "logo": lambda c: logo(c, BRASS),
    "tile": lambda c: tile(c, None),
}

HEROES = ["KAEL", "SERA", "DORRUN", "MIRA", "TOBB", "LYS", "JARO"]
ENEMIES = ["CUTTHROAT", "BRINE_HOUND", "WARDEN", "MARSH_STALKER", "BEHEMOTH", "SALTMERE", "TIDE_LURKER", "ASH_REAVER", "HOLLOW_REGENT"]
ALLIES = ["MILITIA", "ORRIN", "ORRIN_ELITE", "TAM", "WREN"]
ITEMS = ["ASHCLOTH_WRAP", "BRASS_SPYGLASS", "CINDER_LANCE", "DORRUN_AMMO_HARNESS", "DORRUN_RIVET_GUN", "EMBER_FLASK",
         "FIELD_DRESSING", "GAUNTLET_OF_TIDES", "GRAPNEL_LINE", "HARBOR_KNIFE", "HOLLOW_OATH", "JARO_BOLT_CASTER",
         "JARO_TOOL_WRAP", "KAEL_FATHERS_SABRE", "KAEL_SIGNAL_HORN", "LANTERN_OF_THE_DROWNED", "LONG_HARPOON_RIFLE",
         "LYS_SATCHEL", "LYS_WALKING_STAFF", "MIRA_LOCKPICKS", "MIRA_PEARL_PISTOL", "OILSKIN_COAT", "REGENTS_MASK",
         "RIVETED_CUIRASS", "RUSTED_HOOK", "SCATTER_CARBINE", "SECOND_WIND", "SERA_CLIFF_CLOAK", "SERA_GULL_RIFLE",
         "SALVAGERS_KIT", "SERRATED_EDGE", "SIGNAL_ROCKET", "SMUGGLERS_LEDGER", "STEADY_SIGHT", "STORMGLASS_SHARD", "STORM_MAUL", "TEMPERED_CUTLASS",
         "TIDE_CHARM", "TOBB_QUARRY_HAMMER", "TOBB_ROPE_BELT", "TWIN_BARREL_PISTOL", "WARDENS_SEAL"]
# The full-screen pictures behind story messages, by file name.
STORY_BACKGROUNDS = ["BG_Wilderness", "BG_ShipInterior", "BG_City", "BG_KessanWarRoom", "BG_Ashglow", "BG_City02", "BG_Ombrevale",
                     "BG_Ombrevale02", "BG_Veyloria", "BG_Veyloria02", "BG_Desert", "BG_ForestWaterfall", "BG_Hideout", "BG_IcePlanet",
                     "BG_CommandCenter", "BG_Quelmora", "BG_Swamp", "BG_Sareth", "BG_Quelmora02", "BG_BrakkusPalace", "BG_Mountains"]
TILES = ["Tile_A1", "Tile_A2", "Tile_B1", "Tile_B2", "Tile_C1", "Tile_C2"]


def caption(name):
    return name.replace("_", " ")


def english_text(key):
    """A text of the English table, so a picture's caption follows the name the app shows."""
    import csv
    with open(os.path.join(ROOT, "assets", "Packages", "localization", "Localization_en.csv"), newline="", encoding="utf-8") as f:
        for row in csv.reader(f):
            if len(row) > 1 and row[0] == key:
                return row[1]
    raise KeyError(key)


# One line a picture: path under Textures/ (without .png; a leading "/" for a path under
# Resources/ itself), painter, caption.
PICTURES = (
    [("Heroes/%s_Portrait" % h, "hero_portrait", caption(h)) for h in HEROES] +
    [("Heroes/%s_Icon" % h, "hero_icon", caption(h)) for h in HEROES] +
    [("Enemies/%s_Portrait" % e, "enemy_portrait", caption(e)) for e in ENEMIES] +
    [("Enemies/%s_Icon" % e, "enemy_icon", caption(e)) for e in ENEMIES] +
    [("Enemies/%s_Placement" % e, "enemy_placement", caption(e)) for e in ENEMIES] +
    [("Allies/%s" % a, "ally", caption(a)) for a in ALLIES] +
    [("Allies/%s_Placement" % a, "ally_placement", caption(a)) for a in ALLIES] +
    [("Items/ITEM_%s" % i, "item", caption(i)) for i in ITEMS] +
    [("Tiles/%s" % t, "tile", t) for t in TILES] +
    [("/Textures_Runtime/StoryBackgrounds/%s" % b, "story", caption(b[3:])) for b in STORY_BACKGROUNDS] +
    [
        ("Campaigns/CAM_1/Title", "mission", english_text("CAM_1_TITLE")),
        ("Campaigns/CAM_1/ASHEN_PASS", "place", "Ashen Pass"),
        ("Campaigns/CAM_1/HARROWGATE", "place", "Harrowgate"),
        ("Campaigns/CAM_1/LANTERN_CLIFFS", "place", "Lantern Cliffs"),
        ("Campaigns/CAM_1/SALTMARSH", "place", "Saltmarsh"),
        ("Campaigns/CAM_1/SUNKEN_VAULT", "place", "Sunken Vault"),
        ("Campaigns/CAM_1/Mission3000", "mission", "First Watch"),
        ("Campaigns/CAM_1/Mission3001", "mission", "Mission 3001"),
        ("Campaigns/CAM_1/Mission3002", "mission", "Mission 3002"),
        ("Campaigns/CAM_1/Mission3003", "mission", "Mission 3003"),
        ("Campaigns/CAM_1/Mission3004", "mission", "Mission 3004"),
        ("Campaigns/CAM_1/Mission3101", "mission", "Mission 3101"),
        ("Campaigns/CAM_1/Mission3102", "mission", "Mission 3102"),
        ("Campaigns/CAM_1/Mission3103", "mission", "Mission 3103"),
        ("Campaigns/CAM_1/Cutscene_Prologue", "cutscene", "Prologue"),
        ("Campaigns/CAM_1/Cutscene_Lighthouse", "cutscene", "The Lighthouse"),
        ("Campaigns/CAM_1/Cutscene_Victory", "cutscene", "Victory"),
        ("Campaigns/CAM_1/Cutscene_Defeat", "cutscene", "Defeat"),
        ("Campaigns/RAID_1/Title", "mission", "Raid"),
        ("Campaigns/RAID_1/Mission41", "mission", "Mission 41"),
        ("Map/LocationGlow", "glow", ""),
        ("Products/TRV01", "product", "TRV01"),
        ("Products/TRV02", "product", "TRV02"),
        ("Products/TRV03", "product", "TRV03"),
        ("Products/TRV04", "product", "TRV04"),
        ("Products/TRV05", "product", "TRV05"),
        ("Products/TRV06", "product", "TRV06"),
        ("Rules/Rule1", "card", "Rule 1"),
        ("Rules/Rule2", "card", "Rule 2"),
        ("Rules/Rule3", "card", "Rule 3"),
        ("Rules/Rule4", "card", "Rule 4"),
        ("Tasks/Task4001", "task", "Task 4001"),
        ("Tasks/Task4002", "task", "Task 4002"),
        ("Tasks/Task4003", "task", "Task 4003"),
        ("Tasks/Task4004", "task", "Task 4004"),
        ("Tasks/Task4005", "task", "Task 4005"),
        ("Tasks/Task4101", "task", "Task 4101"),
        # Named by the code rather than the content.
        ("/Textures_Runtime/DifficultyScreen/Difficulty_1", "card", "Normal"),
        ("/Textures_Runtime/DifficultyScreen/Difficulty_2", "card", "Hard"),
        ("/Textures_Runtime/PhysicalProduct_Reminder", "product", "Your Box"),
    ]
)

# ---- board token atlas: one cell a token type, and one an enemy colour -------------------------

TOKEN_KINDS = {"Crate": "square", "Door": "door", "Objective": "star", "Kessans": "shield", "Vorrics": "hex", "Terminal": "screen"}
TOKEN_TYPES = (["Crate_" + c for c in TOKEN_COLOURS] + ["Door_White"] + ["Objective_" + c for c in TOKEN_COLOURS] +
               ["Kessans_" + c for c in ("Blue", "Green", "Red", "Yellow")] + ["Vorrics_" + c for c in TOKEN_COLOURS] +
               ["Terminal_" + c for c in TOKEN_COLOURS])
# Nodes that are not tokens, drawn as marks on the board.
BOARD_MARKS = ["SpawnPoint", "Enemy", "Highlight"]
CELL = 64


def token_cell(name):
    kind, colour = name.split("_")
    fill, mark = TOKEN_COLOURS[colour]
    cv = Canvas(CELL, CELL, INK, 0)
    c = CELL / 2
    shape = TOKEN_KINDS[kind]
    edge = INK
    if shape == "square":
        cv.rounded(4, 4, CELL - 4, CELL - 4, 8, edge)
        cv.rounded(7, 7, CELL - 7, CELL - 7, 6, fill)
    elif shape == "door":
        cv.rect(8, 4, CELL - 8, CELL - 4, edge)
        cv.rect(11, 7, CELL - 11, CELL - 7, fill)
    elif shape == "star":
        pts = []
        for k in range(10):
            r = (CELL * 0.47) if k % 2 == 0 else (CELL * 0.24)
            a = -math.pi / 2 + k * math.pi / 5
            pts.append((c + r * math.cos(a), c + r * math.sin(a)))
        cv.polygon(pts, fill)
    elif shape == "shield":
        cv.polygon([(6, 6), (CELL - 6, 6), (CELL - 6, CELL * 0.55), (c, CELL - 4), (6, CELL * 0.55)], edge)
        cv.polygon([(10, 10), (CELL - 10, 10), (CELL - 10, CELL * 0.53), (c, CELL - 9), (10, CELL * 0.53)], fill)
    elif shape == "hex":
        cv.polygon([(c + 29 * math.cos(k * math.pi / 3), c + 29 * math.sin(k * math.pi / 3)) for k in range(6)], edge)
        cv.polygon([(c + 25 * math.cos(k * math.pi / 3), c + 25 * math.sin(k * math.pi / 3)) for k in range(6)], fill)
    else:  # screen
        cv.rounded(4, 10, CELL - 4, CELL - 10, 5, edge)
        cv.rounded(8, 14, CELL - 8, CELL - 14, 3, fill)
    # The colour's letter, dark on light colours and light on dark ones, so it reads on every fill.
    light = sum(fill) / 3 > 140
    cv.text(c, c, mark, 3, INK if light else MIST)
    return cv


def mark_cell(name):
    cv = Canvas(CELL, CELL, INK, 0)
    c = CELL / 2
    if name == "SpawnPoint":
        cv.ring(c, c, 28, 5, ENEMY)
        cv.text(c, c, "S", 3, ENEMY)
    elif name == "Enemy":
        cv.circle(c, c, 28, INK)
        cv.circle(c, c, 24, MIST)
    else:
        cv.circle(c, c, 30, BRASS, 120)
        cv.ring(c, c, 30, 4, BRASS)
    return cv


def enemy_colour_cell(colour):
    """An enemy figure of a group's colour: a light rim (a dark colour stays seen on a dark
    floor), the colour and its letter."""
    fill, mark = GROUP_COLOURS[colour]
    cv = Canvas(CELL, CELL, INK, 0)
    cv.circle(CELL / 2, CELL / 2, 30, MIST)
    cv.circle(CELL / 2, CELL / 2, 27, INK)
    cv.circle(CELL / 2, CELL / 2, 24, fill)
    cv.text(CELL / 2, CELL / 2, mark, 4, INK if sum(fill) / 3 > 140 else MIST)
    return cv


def board_atlas():
    cells = [(n, token_cell(n)) for n in TOKEN_TYPES] + [(n, mark_cell(n)) for n in BOARD_MARKS] + \
            [("EnemyGroup_" + c, enemy_colour_cell(c)) for c in GROUP_COLOURS]
    per_row = 8
    rows = (len(cells) + per_row - 1) // per_row
    sheet = Canvas(per_row * CELL, rows * CELL, INK, 0)
    sprites = []
    for i, (name, cv) in enumerate(cells):
        x, y = (i % per_row) * CELL, (i // per_row) * CELL
        sheet.blit(cv, x, y)
        sprites.append({"name": name, "rect": [x, y, CELL, CELL], "pivot": [0.5, 0.5]})
    # Two world units across: the size of a node's collider on the board.
    atlas = {"texture": "Textures/Board/Tokens", "pixelsPerUnit": CELL / 2.0, "sprites": sprites}
    return sheet, atlas


# The interface atlas: frames, buttons and cells in greys that the widgets' colours tint (the
# drawing multiplies), slices kept by their borders; icons and colour marks in their own colours.
def ui_frame(w, h):
    cv = Canvas(w, h, INK, 0)
    cv.rounded(0.5, 0.5, w - 0.5, h - 0.5, 10, (255, 255, 255))
    cv.rounded(3, 3, w - 3, h - 3, 8, (214, 214, 214))
    return cv


def ui_flat(w, h):
    cv = Canvas(w, h, INK, 0)
    cv.rounded(0.5, 0.5, w - 0.5, h - 0.5, 8, (230, 230, 230))
    return cv


def ui_button(w, h):
    cv = Canvas(w, h, INK, 0)
    cv.rounded(0.5, 0.5, w - 0.5, h - 0.5, 10, (150, 150, 150))
    inner = Canvas(w - 4, h - 4, INK, 0)
    inner.rounded(0, 0, w - 4, h - 4, 8, (255, 255, 255))
    # Lighter at the top: a raised key.
    for y in range(inner.h):
        shade = 255 - int(40 * y / max(1, inner.h - 1))
        for x in range(inner.w):
            i = (y * inner.w + x) * 4
            if inner.px[i + 3]:
                inner.px[i:i + 3] = bytes((shade, shade, shade))
    cv.blit(inner, 2, 2)
    return cv


def ui_cell(w, h):
    cv = Canvas(w, h, (255, 255, 255))
    cv.rect(4, 4, w - 4, h - 4, (196, 196, 196))
    return cv


def ui_symbol(kind):
    cv = Canvas(64, 64, INK, 0)
    c = 32
    if kind == "story":
        pts = []
        for k in range(10):
            r = 29 if k % 2 == 0 else 13
            a = -math.pi / 2 + k * math.pi / 5
            pts.append((c + r * math.cos(a), c + r * math.sin(a)))
        cv.polygon(pts, INK)
        cv.polygon([(c + (x - c) * 0.82, c + (y - c) * 0.82) for x, y in pts], (255, 255, 255))
    elif kind == "side":
        cv.polygon([(c, 3), (61, c), (c, 61), (3, c)], INK)
        cv.polygon([(c, 9), (55, c), (c, 55), (9, c)], (255, 255, 255))
    else:
        cv.rounded(3, 6, 61, 46, 10, INK)
        cv.polygon([(16, 40), (30, 40), (14, 60)], INK)
        cv.rounded(7, 10, 57, 42, 8, (255, 255, 255))
        cv.text(c, 26, "+" if kind == "ally" else "!", 3, INK)
    return cv


# The enemy group colours of the interface, each with its letter.
GROUP_MARKS = {"group_" + name.lower(): mark for name, mark in GROUP_COLOURS.items()}


def ui_group_mark(name):
    fill, letter = GROUP_MARKS[name]
    cv = Canvas(64, 64, INK, 0)
    cv.circle(32, 32, 31, MIST)
    cv.circle(32, 32, 27, fill)
    cv.text(32, 32, letter, 5, MIST)
    return cv


def ui_arrow(w, h):
    """The tutorial's pointer: a thick arrow pointing east, brass on a dark outline."""
    cv = Canvas(w, h, INK, 0)
    outline = [(2, h * 0.32), (w * 0.56, h * 0.32), (w * 0.56, 2), (w - 2, h / 2), (w * 0.56, h - 2), (w * 0.56, h * 0.68), (2, h * 0.68)]
    cv.polygon(outline, INK)
    inner = [(7, h * 0.39), (w * 0.6, h * 0.39), (w * 0.6, 11), (w - 12, h / 2), (w * 0.6, h - 11), (w * 0.6, h * 0.61), (7, h * 0.61)]
    cv.polygon(inner, BRASS)
    return cv


def ui_roulette_frame(w, h):
    """The ally roulette's portrait frame: a light rim (tinted by rank) round a dark inside."""
    cv = Canvas(w, h, INK, 0)
    cv.rounded(0.5, 0.5, w - 0.5, h - 0.5, 10, (255, 255, 255))
    cv.rounded(4, 4, w - 4, h - 4, 7, (200, 200, 200))
    cv.rounded(7, 7, w - 7, h - 7, 5, INK)
    return cv


def ui_name_banner(w, h):
    """The ally roulette's name background: a banner with a pointed end, light for its tint."""
    cv = Canvas(w, h, INK, 0)
    cv.polygon([(0, 0), (w - 16, 0), (w, h / 2), (w - 16, h), (0, h)], (255, 255, 255))
    cv.rect(0, 0, 4, h, (200, 200, 200))
    return cv


# name, picture, border (left, bottom, right, top)
UI_SPRITES = [
    ("Frame", lambda: ui_frame(48, 48), [12, 12, 12, 12]),
    ("Button", lambda: ui_button(64, 48), [14, 14, 14, 14]),
    ("Cell", lambda: ui_cell(32, 32), [6, 6, 6, 6]),
    ("Border_box_1", lambda: ui_frame(48, 48), [12, 12, 12, 12]),
    ("Border_box_3_flat", lambda: ui_flat(32, 32), [10, 10, 10, 10]),
    ("Border_box_9", lambda: ui_frame(48, 48), [12, 12, 12, 12]),
    ("Button_Up_v2", lambda: ui_button(64, 48), [14, 14, 14, 14]),
    ("Mission_symbol_story", lambda: ui_symbol("story"), [0, 0, 0, 0]),
    ("Mission_symbol_side", lambda: ui_symbol("side"), [0, 0, 0, 0]),
    ("Mission_symbol_coms", lambda: ui_symbol("coms"), [0, 0, 0, 0]),
    ("Mission_symbol_coms_ally", lambda: ui_symbol("ally"), [0, 0, 0, 0]),
    ("tutorial_arrow", lambda: ui_arrow(96, 64), [0, 0, 0, 0]),
    ("Roulette_frame", lambda: ui_roulette_frame(48, 48), [12, 12, 12, 12]),
    ("Roulette_name", lambda: ui_name_banner(64, 32), [8, 8, 18, 8]),
] + [(n, (lambda n=n: ui_group_mark(n)), [0, 0, 0, 0]) for n in GROUP_MARKS]


def interface_atlas():
    width = 256
    x = y = row = 0
    placed = []
    for name, paint, border in UI_SPRITES:
        cv = paint()
        if x + cv.w > width:
            x, y, row = 0, y + row + 2, 0
        placed.append((name, cv, x, y, border))
        x += cv.w + 2
        row = max(row, cv.h)
    sheet = Canvas(width, y + row, INK, 0)
    sprites = []
    for name, cv, sx, sy, border in placed:
        sheet.blit(cv, sx, sy)
        sprites.append({"name": name, "x": sx, "y": sy, "width": cv.w, "height": cv.h, "border": border})
    return sheet, {"pixelSize": 1, "texture": "Textures/UI/Interface", "sprites": sprites}


# ---------------------------------------------------------------------------------------------
# Sounds
# ---------------------------------------------------------------------------------------------

RATE = 22050


def env(n, attack, release):
    a, r = max(1, int(attack * RATE)), max(1, int(release * RATE))
    return [min(1.0, i / a, (n - i) / r) for i in range(n)]


def tone(freqs, seconds, attack=0.005, release=0.08, shape="sine", sweep=0.0, volume=0.5):
    n = int(seconds * RATE)
    e = env(n, attack, release)
    out = [0.0] * n
    for f in freqs:
        phase = 0.0
        for i in range(n):
            t = i / n
            phase += 2 * math.pi * f * (1 + sweep * t) / RATE
            if shape == "sine":
                v = math.sin(phase)
            elif shape == "square":
                v = 0.6 if math.sin(phase) >= 0 else -0.6
            else:  # triangle
                v = 2 / math.pi * math.asin(math.sin(phase))
            out[i] += v * e[i] * volume / len(freqs)
    return out


def noise(seconds, seed, attack=0.002, release=0.1, volume=0.4, smooth=0.0):
    n = int(seconds * RATE)
    e = env(n, attack, release)
    x = seed & 0x7FFFFFFF or 1
    out, last = [], 0.0
    for i in range(n):
        x = (1103515245 * x + 12345) & 0x7FFFFFFF
        v = x / 0x3FFFFFFF - 1.0
        last = last * smooth + v * (1 - smooth)
        out.append(last * e[i] * volume)
    return out


def concat(*parts):
    out = []
    for p in parts:
        out += p
    return out


def overlay(*parts):
    n = max(len(p) for p in parts)
    return [sum(p[i] for p in parts if i < len(p)) for i in range(n)]


def silence(seconds):
    return [0.0] * int(seconds * RATE)


NOTE = {"C4": 261.63, "D4": 293.66, "E4": 329.63, "F4": 349.23, "G4": 392.0, "A4": 440.0, "B4": 493.88,
        "C5": 523.25, "D5": 587.33, "E5": 659.25, "G5": 783.99, "A3": 220.0, "G3": 196.0, "E3": 164.81, "C3": 130.81, "D3": 146.83,
        "F3": 174.61}


def click(f=1800, s=0.05):
    return tone([f], s, 0.001, 0.04, "triangle", volume=0.5)


def chime(*notes, each=0.12, tail=0.35):
    parts = []
    for i, n in enumerate(notes):
        parts.append(silence(each * i) + tone([NOTE[n]], tail, 0.005, tail * 0.8, "sine", volume=0.5))
    return overlay(*parts)


def swish(up=True, s=0.3, seed=7):
    return overlay(noise(s, seed, 0.08, 0.2, 0.35, 0.85), tone([300 if up else 700], s, 0.05, 0.2, "sine", 1.3 if up else -0.6, 0.15))


def thud(f=90, s=0.35, seed=3):
    return overlay(tone([f], s, 0.002, 0.3, "sine", -0.5, 0.7), noise(0.08, seed, 0.001, 0.07, 0.3, 0.6))


def music(chords, beats=4, bpm=84, melody=None, voice="triangle"):
    """A short loop: one chord a bar as soft pads, a plucked bass and an optional melody."""
    beat = 60.0 / bpm
    bars = []
    for bar, chord in enumerate(chords):
        pad = tone([NOTE[n] for n in chord], beat * beats, 0.3, 0.4, "sine", volume=0.35)
        bass = concat(*[tone([NOTE[chord[0]] / 2], beat, 0.005, beat * 0.8, voice, volume=0.3) for _ in range(beats)])
        line = []
        if melody:
            for k in range(beats):
                n = melody[(bar * beats + k) % len(melody)]
                line.append(tone([NOTE[n]], beat, 0.01, beat * 0.7, "sine", volume=0.18) if n else silence(beat))
        bars.append(overlay(pad, bass, concat(*line)) if line else overlay(pad, bass))
    return concat(*bars)


# One line a sound group: its name and its clip. Cues name these groups; content names the rest.
SOUNDS = [
    ("ButtonMaster", lambda: click(1500)),
    ("Dialog", lambda: chime("E5", "G5", each=0.06, tail=0.18)),
    ("Dialog02", lambda: chime("G5", "E5", each=0.06, tail=0.18)),
    ("SoftButton", lambda: click(1100, 0.04)),
    ("NewRound", lambda: chime("C5", "E5", "G5", each=0.07)),
    ("NewRound01", lambda: chime("D5", "A4", each=0.07)),
    ("NewRound02", lambda: chime("C4", "G4", "C5", each=0.14, tail=0.6)),
    ("TrackerBeamON", lambda: tone([400], 0.3, 0.01, 0.1, "sine", 1.5, 0.4)),
    ("TrackerBeamOFF", lambda: tone([900], 0.3, 0.01, 0.1, "sine", -0.6, 0.4)),
    ("TileRezzing", lambda: overlay(tone([220, 330], 0.6, 0.05, 0.4, "triangle", 0.8, 0.3), noise(0.6, 11, 0.1, 0.4, 0.12, 0.5))),
    ("InfoDrawerOpen", lambda: swish(True, 0.22, 13)),
    ("InfoDrawerClose", lambda: swish(False, 0.22, 17)),
    ("Slide", lambda: swish(True, 0.28, 19)),
    ("Slide2", lambda: swish(False, 0.3, 23)),
    ("DoorsOpen", lambda: overlay(thud(70, 0.5, 29), noise(0.7, 31, 0.2, 0.4, 0.2, 0.9))),
    ("Medkit04", lambda: chime("C5", "G5", each=0.09, tail=0.3)),
    ("Add02", lambda: chime("G4", "D5", each=0.06, tail=0.2)),
    ("Remove02", lambda: chime("D5", "G4", each=0.06, tail=0.2)),
    ("SelectProduct", lambda: click(900, 0.08)),
    ("SelectProduct02", lambda: click(1300, 0.08)),
    ("CollectionMeter", lambda: tone([600], 0.25, 0.01, 0.1, "triangle", 0.5, 0.35)),
    ("DefeatEnemy", lambda: overlay(thud(110, 0.45, 37), tone([NOTE["E4"], NOTE["A3"]], 0.45, 0.01, 0.4, "square", -0.3, 0.25))),
    ("DefeatEnemy01", lambda: thud(80, 0.4, 41)),
    ("ConfirmPurchase", lambda: chime("E4", "A4", "E5", each=0.05, tail=0.25)),
    ("Armory", lambda: overlay(click(2400, 0.06), silence(0.05) + chime("A4", "E5", each=0.05, tail=0.25))),
    ("HeroWound04", lambda: overlay(thud(140, 0.3, 43), noise(0.2, 47, 0.001, 0.18, 0.3, 0.3))),
    ("HeroDefeat05", lambda: tone([NOTE["A3"], NOTE["E3"]], 1.0, 0.01, 0.8, "triangle", -0.25, 0.5)),
    ("Retreat01", lambda: chime("E4", "C4", "A3", each=0.12, tail=0.4)),
    ("Marching01", lambda: concat(*[thud(100, 0.18, 50 + k) for k in range(4)])),
    ("CrateSound", lambda: thud(160, 0.25, 53)),
    ("tk9q_04", lambda: concat(click(2000, 0.05), click(2600, 0.05), click(1700, 0.05))),
    ("DoorInteract", lambda: thud(120, 0.3, 59)),
    ("Credits", lambda: chime("C5", "E5", "G5", "C5", each=0.1, tail=0.5)),
    ("SwishSimple01", lambda: swish(True, 0.2, 61)),
    ("SwishSimple03", lambda: swish(False, 0.2, 67)),
    ("Cell door 5130", lambda: chime("G4", "C5", each=0.05, tail=0.22)),
    ("DropMenu", lambda: tone([500], 0.25, 0.01, 0.15, "sine", -0.4, 0.4)),
    ("Deselect", lambda: click(800, 0.06)),
    ("SpinningGear", lambda: concat(*[click(1200 + 80 * k, 0.04) for k in range(6)])),
    ("SpinningGearReverse", lambda: concat(*[click(1600 - 80 * k, 0.04) for k in range(6)])),
    ("MissionComplete02", lambda: chime("C4", "E4", "G4", "C5", "E5", each=0.12, tail=0.9)),
    ("MissionComplete03", lambda: chime("A4", "F4", "D4", "A3", each=0.16, tail=0.9)),
    ("GalaxyZoomIn", lambda: swish(True, 0.5, 71)),
    ("ReticleLoop", lambda: tone([660, 990], 1.0, 0.05, 0.05, "sine", volume=0.2)),
] + [("Reveal_" + e, (lambda e=e: overlay(thud(70 + seed_of(e) % 60, 0.5, seed_of(e)),
                                          tone([NOTE["D3"] + seed_of(e) % 40], 0.6, 0.01, 0.5, "square", -0.2, 0.15))))
     for e in ENEMIES]

# Groups that loop while they play.
LOOPING = {"ReticleLoop"}
# Groups whose clips content names by file (enemy reveals); the rest are named by cue.
SOUND_FOLDER = "Sounds"

# Music: one line a playlist, its songs (clip names under Music/) and their loops.
MUSIC = [
    ("Theme", lambda: music([("C4", "E4", "G4"), ("A3", "C4", "E4"), ("F3", "A3", "C4"), ("G3", "B4", "D4")],
                            melody=["E5", None, "D5", "C5", "A4", None, "C5", None, "A4", "G4", None, None, "B4", None, "D5", None])),
    ("WarRoom", lambda: music([("A3", "C4", "E4"), ("F3", "A3", "C4")], bpm=72)),
    ("Mission", lambda: music([("D3", "F3", "A3"), ("D3", "F3", "A3"), ("C3", "E3", "G3"), ("A3", "C4", "E4")], bpm=96,
                              melody=["A4", "A4", None, "C5", "A4", None, "G4", None], voice="square")),
    ("Armory", lambda: music([("G3", "B4", "D4"), ("C4", "E4", "G4"), ("D4", "F4", "A4"), ("G3", "B4", "D4")], bpm=100,
                             melody=["D5", "B4", "G4", None])),
    ("Galaxy", lambda: music([("E3", "G3", "B4"), ("C3", "E3", "G3")], bpm=72)),
    ("Cutscene_Prologue", lambda: music([("A3", "C4", "E4"), ("G3", "B4", "D4")], bpm=80)),
    ("Cutscene_Lighthouse", lambda: music([("F3", "A3", "C4"), ("C4", "E4", "G4")], bpm=80)),
    ("Cutscene_Victory", lambda: music([("C4", "E4", "G4"), ("G3", "B4", "D4")], bpm=76, melody=["C5", "E5", "G5", None])),
    ("Cutscene_Defeat", lambda: music([("D3", "F3", "A3"), ("A3", "C4", "E4")], bpm=72)),
]

PLAYLISTS = [
    ("ThemeMusic", ["Theme"]),
    ("KessanWarRoomMusic", ["WarRoom"]),
    ("MissionMusic", ["Mission"]),
    ("ArmoryMusic", ["Armory"]),
    ("GalaxyMusic", ["Galaxy"]),
    ("CutsceneMusic", ["Cutscene_Prologue", "Cutscene_Lighthouse", "Cutscene_Victory", "Cutscene_Defeat"]),
]


def wav_bytes(samples):
    import io
    buf = io.BytesIO()
    with wave.open(buf, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        peak = max(1e-6, max(abs(s) for s in samples)) if samples else 1.0
        gain = 0.8 / peak if peak > 0.8 else 1.0
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s * gain)) * 32767)) for s in samples))
    return buf.getvalue()


def sound_bank():
    groups = []
    for name, _ in SOUNDS:
        groups.append({"name": name, "clips": [SOUND_FOLDER + "/" + name], "loop": name in LOOPING})
    playlists = [{"name": name, "songs": ["Music/" + s for s in songs], "loopSongs": True} for name, songs in PLAYLISTS]
    return {"groups": groups, "playlists": playlists}


# ---------------------------------------------------------------------------------------------

def outputs():
    """Every file this script makes: path under Resources and a function making its bytes."""
    made = []
    for path, painter, text in PICTURES:
        rel = path[1:] if path.startswith("/") else "Textures/" + path
        made.append(("%s.png" % rel, (lambda p=painter, t=text: PAINTERS[p](t).png())))

    def sheet():
        return board_atlas()[0].png()

    def atlas():
        return (json.dumps(board_atlas()[1], indent=1) + "\n").encode()
    made.append(("Textures/Board/Tokens.png", sheet))
    made.append(("Textures/Board/Tokens.atlas", atlas))
    made.append(("Textures/UI/Interface.png", lambda: interface_atlas()[0].png()))
    made.append(("Textures/UI/Interface.json", lambda: (json.dumps(interface_atlas()[1], indent=1) + "\n").encode()))
    for name, synth in SOUNDS:
        made.append(("%s/%s.wav" % (SOUND_FOLDER, name), (lambda s=synth: wav_bytes(s()))))
    for name, synth in MUSIC:
        made.append(("Music/%s.wav" % name, (lambda s=synth: wav_bytes(s()))))
    made.append(("Sounds/SoundBank.json", lambda: (json.dumps(sound_bank(), indent=1) + "\n").encode()))
    return made


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="only compare, write nothing")
    parser.add_argument("--only", action="append", default=[], help="make only the files whose path contains this text (repeatable)")
    args = parser.parse_args()
    differ = 0
    for rel, make in outputs():
        if args.only and not any(o in rel for o in args.only):
            continue
        data = make()
        path = os.path.join(RESOURCES, rel)
        old = open(path, "rb").read() if os.path.exists(path) else None
        if old == data:
            continue
        differ += 1
        if args.check:
            print("differs: " + rel)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
        print("wrote " + rel)
    if args.check and differ:
        sys.exit(1)


if __name__ == "__main__":
    main()
