#!/usr/bin/env python3
"""Writes the demo product's pictures into a system folder: banner.gif (the page's
banner, the product's name in block letters), newwindow.gif (the icon beside links
that open a new browser window) and icon.ico (the window's icon).

    make-images.py <system folder>
"""
import os
import struct
import sys

# 5 x 7 block letters, one string per row.
FONT = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "C": ["01111", "10000", "10000", "10000", "10000", "10000", "01111"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "I": ["11111", "00100", "00100", "00100", "00100", "00100", "11111"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "X": ["10001", "10001", "01010", "00100", "01010", "10001", "10001"],
    " ": ["00000"] * 7,
}

NAVY, SKY, WHITE, ORANGE = (0x1F, 0x3A, 0x5F), (0x3B, 0x7D, 0xC4), (0xFF, 0xFF, 0xFF), (0xF0, 0x8A, 0x24)


def gif(width, height, palette, pixels):
    """An 8-bit GIF of palette indexes, coded without compression: a clear code
    before every 250 pixels keeps every code 9 bits wide."""
    colours = list(palette) + [(0, 0, 0)] * (256 - len(palette))
    out = bytearray(b"GIF89a" + struct.pack("<HHBBB", width, height, 0xF7, 0, 0))
    for r, g, b in colours:
        out += bytes((r, g, b))
    out += b"," + struct.pack("<HHHHB", 0, 0, width, height, 0) + bytes((8,))
    codes = []
    for at in range(0, len(pixels), 250):
        codes.append(256)
        codes.extend(pixels[at:at + 250])
    codes.append(257)
    bits, count, data = 0, 0, bytearray()
    for code in codes:
        bits |= code << count
        count += 9
        while count >= 8:
            data.append(bits & 0xFF)
            bits >>= 8
            count -= 8
    if count:
        data.append(bits & 0xFF)
    for at in range(0, len(data), 255):
        block = data[at:at + 255]
        out += bytes((len(block),)) + block
    out += b"\x00;"
    return bytes(out)


def banner(text, scale=3):
    width, height = 468, 60
    pixels = [0] * (width * height)
    for y in range(height):
        for x in range(width):
            pixels[y * width + x] = 1 if y >= height - 6 else 0
    left, top = 16, (height - 6 - 7 * scale) // 2
    for letter in text:
        rows = FONT[letter]
        for row, line in enumerate(rows):
            for column, bit in enumerate(line):
                if bit == "1":
                    for dy in range(scale):
                        for dx in range(scale):
                            pixels[(top + row * scale + dy) * width + left + column * scale + dx] = 2
        left += 6 * scale
    return gif(width, height, [NAVY, ORANGE, WHITE], pixels)


def new_window_icon():
    # A window frame with an arrow leaving it to the upper right.
    rows = [
        "0000000000000000", "0000000001111110", "0000000000001110", "0000000000011110",
        "0111111000111010", "0100000001110010", "0100000011100000", "0100000111000000",
        "0100001110000000", "0100000100000000", "0100000000000010", "0100000000000010",
        "0100000000000010", "0111111111111110", "0000000000000000", "0000000000000000",
    ]
    return gif(16, 16, [WHITE, SKY], [int(bit) for row in rows for bit in row])


def icon():
    """A 32 x 32 icon of 32-bit colour: a blue disc with a white check mark."""
    size = 32
    rows = []
    for y in range(size):
        row = bytearray()
        for x in range(size):
            inside = (x - 15.5) ** 2 + (y - 15.5) ** 2 <= 15 ** 2
            r, g, b = SKY if inside else (0, 0, 0)
            alpha = 255 if inside else 0
            # The check mark: a short stroke down to (12, 22), a long one up to (25, 9).
            if inside and ((6 <= x <= 12 and abs((y - 16) - (x - 6)) <= 1.5) or
                           (12 <= x <= 25 and abs((y - 22) + (x - 12)) <= 1.5)):
                r, g, b = WHITE
            row += bytes((b, g, r, alpha))
        rows.append(bytes(row))
    pixels = b"".join(reversed(rows))  # bottom-up, as bitmaps are stored
    mask = bytes(4 * size)  # the AND mask: 1 bit a pixel, rows of 4 bytes; alpha rules
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(pixels) + len(mask), 0, 0, 0, 0)
    image = header + pixels + mask
    return struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(image), 22) + image


def write(path, data):
    temporary = path + ".tmp"
    with open(temporary, "wb") as out:
        out.write(data)
    os.replace(temporary, path)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    write(os.path.join(folder, "banner.gif"), banner("TAMBLIX DEMO CLEANER"))
    write(os.path.join(folder, "newwindow.gif"), new_window_icon())
    write(os.path.join(folder, "icon.ico"), icon())


if __name__ == "__main__":
    main()
