#!/usr/bin/env python3
"""Draws the pictures and cursors of the property pages from their text sources under
driverset/pictures/ and writes the resource scripts of the two libraries that carry them.

    gen_pictures.py --source driverset/pictures --output <folder> [--sheet <file.png>]

writes <folder>/<id>.bmp (8 bits a pixel, 256-colour table), <folder>/<id>.cur,
<folder>/language_pictures.rc (bitmaps 6001-6228 and 6239-6400 and the cursors, for the language
library) and <folder>/bitmap_pictures.rc (bitmaps 6229-6238 and 6401-10000, for the bitmap
library). With --sheet it also writes a contact sheet of every picture, enlarged, as a PNG.
With --check the sources are only read and drawn. Faults are reported as file:line and end the
run with status 1.

Sources: palette.txt names the colours ("name red green blue"; "clear" is the transparent colour
RGB(204, 0, 51) and the first entry of every colour table). Every other *.pic file holds blocks:

    shape NAME            a group of drawing lines that pictures use by name
    picture ID            a bitmap of that resource id
    cursor ID             a 32 x 32 cursor of that resource id; only clear, black and white
    ...
    end

Drawing lines (coordinates in pixels, x to the right and y down from the top-left corner):

    size W H                   the picture's size (first line of a picture; cursors are 32 x 32)
    hotspot X Y                a cursor's hot spot
    fill COLOUR                the whole picture
    rect X Y W H COLOUR        a filled rectangle
    frame X Y W H COLOUR       its one-pixel outline
    line X1 Y1 X2 Y2 COLOUR    a one-pixel line, both ends drawn
    disc X Y R COLOUR          a filled circle round (X, Y)
    poly COLOUR X,Y X,Y ...    a filled polygon (pixel centres inside or on the outline)
    use NAME X Y               the shape's lines moved by (X, Y)
    repeat N DX DY             the lines up to the matching "end" N times, moved by (DX, DY) each time
    end
"""

import argparse
import os
import struct
import sys
import zlib

TRANSPARENT = (204, 0, 51)
CURSOR_SIZE = 32
CURSOR_COLOURS = {"clear", "black", "white"}
# Which library holds which bitmap id; anything else is refused.
LANGUAGE_RANGES = ((6001, 6228), (6239, 6400))
BITMAP_RANGES = ((6229, 6238), (6401, 10000))
SHEET_SCALE = 3
SHEET_COLUMNS = 10
SHEET_CELL = 180  # pixels of one cell of the contact sheet, at SHEET_SCALE
SHEET_FACE = (236, 233, 216)  # pictures are shown on the colour of a dialog's face


class SourceError(Exception):
    def __init__(self, path, line, message):
        super().__init__(f"{path}:{line}: {message}")


def in_ranges(number, ranges):
    return any(first <= number <= last for first, last in ranges)


class Line:
    def __init__(self, path, number, words):
        self.path, self.number, self.words = path, number, words

    def fault(self, message):
        return SourceError(self.path, self.number, message)

    def integer(self, index):
        try:
            return int(self.words[index])
        except (IndexError, ValueError):
            raise self.fault(f"'{' '.join(self.words)}': a number is missing at word {index + 1}")


class Block:
    def __init__(self, kind, key, line):
        self.kind, self.key, self.line, self.lines = kind, key, line, []


def read_palette(path):
    palette = {}
    with open(path, encoding="ascii") as handle:
        for number, text in enumerate(handle, 1):
            words = text.split("#", 1)[0].split()
            if not words:
                continue
            line = Line(path, number, words)
            if len(words) != 4:
                raise line.fault("a colour is 'name red green blue'")
            colour = tuple(line.integer(i) for i in (1, 2, 3))
            if any(not 0 <= channel <= 255 for channel in colour):
                raise line.fault("a channel lies outside 0-255")
            if words[0] in palette or colour in palette.values():
                raise line.fault(f"colour '{words[0]}' is given twice")
            palette[words[0]] = colour
    if palette.get("clear") != TRANSPARENT:
        raise SourceError(path, 1, "'clear' must be 204 0 51")
    if len(palette) > 256:
        raise SourceError(path, 1, "more than 256 colours")
    # The transparent colour is the first entry of every table.
    return dict(sorted(palette.items(), key=lambda item: item[0] != "clear"))


def read_blocks(path):
    blocks, current, depth = [], None, 0
    with open(path, encoding="ascii") as handle:
        for number, text in enumerate(handle, 1):
            words = text.split("#", 1)[0].split()
            if not words:
                continue
            line = Line(path, number, words)
            if current is None:
                if words[0] not in ("shape", "picture", "cursor") or len(words) != 2:
                    raise line.fault("expected 'shape NAME', 'picture ID' or 'cursor ID'")
                key = words[1] if words[0] == "shape" else line.integer(1)
                current = Block(words[0], key, line)
                continue
            if words[0] == "repeat":
                depth += 1
            elif words[0] == "end":
                if depth == 0:
                    blocks.append(current)
                    current = None
                    continue
                depth -= 1
            current.lines.append(line)
    if current is not None:
        raise current.line.fault("block without 'end'")
    return blocks


class Canvas:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.pixels = [["clear"] * width for _ in range(height)]

    def dot(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def rect(self, x, y, w, h, colour):
        for row in range(y, y + h):
            for column in range(x, x + w):
                self.dot(column, row, colour)

    def line(self, x1, y1, x2, y2, colour):
        dx, dy = abs(x2 - x1), -abs(y2 - y1)
        sx, sy = (1 if x1 < x2 else -1), (1 if y1 < y2 else -1)
        error = dx + dy
        while True:
            self.dot(x1, y1, colour)
            if (x1, y1) == (x2, y2):
                return
            twice = 2 * error
            if twice >= dy:
                error += dy
                x1 += sx
            if twice <= dx:
                error += dx
                y1 += sy

    def polygon(self, points, colour):
        for x1, y1, x2, y2 in zip([p[0] for p in points], [p[1] for p in points],
                                  [p[0] for p in points[1:] + points[:1]],
                                  [p[1] for p in points[1:] + points[:1]]):
            self.line(x1, y1, x2, y2, colour)
        top = min(p[1] for p in points)
        bottom = max(p[1] for p in points)
        edges = list(zip(points, points[1:] + points[:1]))
        for row in range(top, bottom + 1):
            centre = row + 0.5
            crossings = sorted(a[0] + (centre - a[1]) * (b[0] - a[0]) / (b[1] - a[1])
                               for a, b in edges if (a[1] <= centre) != (b[1] <= centre))
            for left, right in zip(crossings[0::2], crossings[1::2]):
                for column in range(int(left + 0.5), int(right + 0.5)):
                    self.dot(column, row, colour)


class Drawer:
    def __init__(self, palette, shapes):
        self.palette, self.shapes = palette, shapes

    def colour(self, line, index):
        if index >= len(line.words) or line.words[index] not in self.palette:
            raise line.fault(f"unknown colour in '{' '.join(line.words)}'")
        return line.words[index]

    def draw(self, canvas, lines, dx=0, dy=0, using=()):
        index = 0
        while index < len(lines):
            line = lines[index]
            index += 1
            words = line.words
            command = words[0]
            expected = {"fill": 2, "rect": 6, "frame": 6, "line": 6, "disc": 5, "use": 4, "repeat": 4}
            if command in expected and len(words) != expected[command]:
                raise line.fault(f"'{command}' takes {expected[command] - 1} words")
            if command == "fill":
                canvas.rect(0, 0, canvas.width, canvas.height, self.colour(line, 1))
            elif command in ("rect", "frame"):
                x, y, w, h = (line.integer(i) for i in range(1, 5))
                colour = self.colour(line, 5)
                if w <= 0 or h <= 0:
                    raise line.fault("an empty rectangle")
                if command == "rect":
                    canvas.rect(x + dx, y + dy, w, h, colour)
                else:
                    canvas.rect(x + dx, y + dy, w, 1, colour)
                    canvas.rect(x + dx, y + dy + h - 1, w, 1, colour)
                    canvas.rect(x + dx, y + dy, 1, h, colour)
                    canvas.rect(x + dx + w - 1, y + dy, 1, h, colour)
            elif command == "line":
                x1, y1, x2, y2 = (line.integer(i) for i in range(1, 5))
                canvas.line(x1 + dx, y1 + dy, x2 + dx, y2 + dy, self.colour(line, 5))
            elif command == "disc":
                x, y, radius = (line.integer(i) for i in range(1, 4))
                colour = self.colour(line, 4)
                for row in range(-radius, radius + 1):
                    for column in range(-radius, radius + 1):
                        if column * column + row * row <= radius * radius + radius:
                            canvas.dot(x + dx + column, y + dy + row, colour)
            elif command == "poly":
                colour = self.colour(line, 1)
                points = []
                for word in words[2:]:
                    try:
                        x, y = (int(part) for part in word.split(","))
                    except ValueError:
                        raise line.fault(f"'{word}' is no point X,Y")
                    points.append((x + dx, y + dy))
                if len(points) < 3:
                    raise line.fault("a polygon needs three points")
                canvas.polygon(points, colour)
            elif command == "use":
                name = words[1]
                if name not in self.shapes:
                    raise line.fault(f"unknown shape '{name}'")
                if name in using:
                    raise line.fault(f"shape '{name}' uses itself")
                self.draw(canvas, self.shapes[name].lines, dx + line.integer(2), dy + line.integer(3),
                          using + (name,))
            elif command == "repeat":
                count, stepX, stepY = (line.integer(i) for i in range(1, 4))
                body, depth = [], 0
                while True:
                    if index >= len(lines):
                        raise line.fault("'repeat' without 'end'")
                    inner = lines[index]
                    index += 1
                    if inner.words[0] == "repeat":
                        depth += 1
                    elif inner.words[0] == "end":
                        if depth == 0:
                            break
                        depth -= 1
                    body.append(inner)
                for step in range(count):
                    self.draw(canvas, body, dx + step * stepX, dy + step * stepY, using)
            elif command in ("size", "hotspot"):
                raise line.fault(f"'{command}' only as the first lines of a picture or cursor")
            else:
                raise line.fault(f"unknown command '{command}'")


def bmp_bytes(canvas, palette):
    """An 8-bit bitmap file: file header, 40-byte information header, 256 colours, bottom-up rows."""
    names = list(palette)
    index = {name: position for position, name in enumerate(names)}
    stride = (canvas.width + 3) // 4 * 4
    rows = b"".join(bytes(index[name] for name in row) + bytes(stride - canvas.width)
                    for row in reversed(canvas.pixels))
    table = b"".join(bytes((blue, green, red, 0)) for red, green, blue in palette.values())
    table += bytes(4 * (256 - len(names)))
    offset = 14 + 40 + len(table)
    header = struct.pack("<2sIHHI", b"BM", offset + len(rows), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, canvas.width, canvas.height, 1, 8, 0, len(rows), 2835, 2835,
                       256, 0)
    return header + info + table + rows


def cursor_bytes(canvas, hotspot):
    """A cursor file of one 32 x 32 image: two colours, the colour mask then the transparency mask."""
    def mask(predicate):
        data = b""
        for row in reversed(canvas.pixels):
            bits = 0
            for name in row:
                bits = bits << 1 | (1 if predicate(name) else 0)
            data += bits.to_bytes(CURSOR_SIZE // 8, "big")
        return data
    colours = mask(lambda name: name == "white")
    transparency = mask(lambda name: name == "clear")
    info = struct.pack("<IiiHHIIiiII", 40, CURSOR_SIZE, 2 * CURSOR_SIZE, 1, 1, 0,
                       len(colours) + len(transparency), 0, 0, 2, 0)
    image = info + bytes((0, 0, 0, 0, 255, 255, 255, 0)) + colours + transparency
    directory = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", CURSOR_SIZE, CURSOR_SIZE, 0, 0, hotspot[0], hotspot[1], len(image), 22)
    return directory + entry + image


def png_bytes(width, height, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    raw = b"".join(b"\0" + bytes(channel for pixel in row for channel in pixel) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw)) + \
        chunk(b"IEND", b"")


def contact_sheet(drawn, palette):
    """Every picture enlarged on a dialog-coloured cell, transparent pixels shown as the face."""
    count = len(drawn)
    rowsOfCells = (count + SHEET_COLUMNS - 1) // SHEET_COLUMNS
    width, height = SHEET_COLUMNS * SHEET_CELL, max(1, rowsOfCells) * SHEET_CELL
    image = [[SHEET_FACE] * width for _ in range(height)]
    for position, (block, canvas) in enumerate(drawn):
        left = position % SHEET_COLUMNS * SHEET_CELL + 4
        top = position // SHEET_COLUMNS * SHEET_CELL + 4
        scale = max(1, min(SHEET_SCALE, (SHEET_CELL - 8) // max(canvas.width, canvas.height)))
        for y, row in enumerate(canvas.pixels):
            for x, name in enumerate(row):
                colour = SHEET_FACE if name == "clear" else palette[name]
                for sy in range(scale):
                    line = image[top + y * scale + sy]
                    for sx in range(scale):
                        line[left + x * scale + sx] = colour
    return png_bytes(width, height, image)


def draw_all(source):
    palette = read_palette(os.path.join(source, "palette.txt"))
    blocks = []
    for name in sorted(os.listdir(source)):
        if name.endswith(".pic"):
            blocks.extend(read_blocks(os.path.join(source, name)))
    shapes, pictures, seen = {}, [], {}
    for block in blocks:
        if block.kind == "shape":
            if block.key in shapes:
                raise block.line.fault(f"shape '{block.key}' is given twice")
            shapes[block.key] = block
            continue
        if block.key in seen:
            raise block.line.fault(f"id {block.key} is given twice")
        seen[block.key] = block
        if block.kind == "picture" and not in_ranges(block.key, LANGUAGE_RANGES + BITMAP_RANGES):
            raise block.line.fault(f"picture id {block.key} lies in no library's range")
        pictures.append(block)
    drawer = Drawer(palette, shapes)
    drawn = []
    for block in sorted(pictures, key=lambda b: b.key):
        lines = list(block.lines)
        if block.kind == "cursor":
            width = height = CURSOR_SIZE
            if not lines or lines[0].words[0] != "hotspot" or len(lines[0].words) != 3:
                raise block.line.fault("a cursor starts with 'hotspot X Y'")
            block.hotspot = (lines[0].integer(1), lines[0].integer(2))
            lines = lines[1:]
        else:
            if not lines or lines[0].words[0] != "size" or len(lines[0].words) != 3:
                raise block.line.fault("a picture starts with 'size W H'")
            width, height = lines[0].integer(1), lines[0].integer(2)
            if not (0 < width <= 1024 and 0 < height <= 1024):
                raise lines[0].fault("a side lies outside 1-1024")
            lines = lines[1:]
        canvas = Canvas(width, height)
        drawer.draw(canvas, lines)
        if block.kind == "cursor":
            odd = {name for row in canvas.pixels for name in row} - CURSOR_COLOURS
            if odd:
                raise block.line.fault(f"a cursor has only clear, black and white, not {sorted(odd)}")
        drawn.append((block, canvas))
    return palette, drawn


def rc_line(path):
    return path.replace("\\", "/")


def write_outputs(output, palette, drawn):
    os.makedirs(output, exist_ok=True)
    language, bitmaps = [], []
    digest = 0
    for block, canvas in drawn:
        if block.kind == "cursor":
            path = os.path.join(output, f"{block.key}.cur")
            data = cursor_bytes(canvas, block.hotspot)
            language.append(f'{block.key} CURSOR "{rc_line(path)}"')
        else:
            path = os.path.join(output, f"{block.key}.bmp")
            data = bmp_bytes(canvas, palette)
            target = language if in_ranges(block.key, LANGUAGE_RANGES) else bitmaps
            target.append(f'{block.key} BITMAP "{rc_line(path)}"')
        write_if_changed(path, data)
        digest = zlib.crc32(data, digest)
    # The checksum of the pictures changes the scripts whenever a picture changes, so that the
    # libraries are built again although the resource compiler does not track the files.
    for name, lines in (("language_pictures.rc", language), ("bitmap_pictures.rc", bitmaps)):
        text = f"// Generated from driverset/pictures (checksum {digest:08x}); do not edit.\n" + \
            "\n".join(lines) + "\n"
        write_if_changed(os.path.join(output, name), text.encode("ascii"))


def write_if_changed(path, data):
    try:
        with open(path, "rb") as handle:
            if handle.read() == data:
                return
    except OSError:
        pass
    with open(path, "wb") as handle:
        handle.write(data)


def main(arguments=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--source", required=True)
    parser.add_argument("--output")
    parser.add_argument("--sheet")
    parser.add_argument("--check", action="store_true")
    options = parser.parse_args(arguments)
    try:
        palette, drawn = draw_all(options.source)
    except (SourceError, OSError) as fault:
        print(f"gen_pictures: {fault}", file=sys.stderr)
        return 1
    if options.check:
        return 0
    if options.output:
        write_outputs(options.output, palette, drawn)
    if options.sheet:
        write_if_changed(options.sheet, contact_sheet([d for d in drawn if d[0].kind == "picture"] +
                                                      [d for d in drawn if d[0].kind == "cursor"], palette))
    return 0


if __name__ == "__main__":
    sys.dont_write_bytecode = True
    sys.exit(main())
