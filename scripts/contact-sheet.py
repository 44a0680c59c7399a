#!/usr/bin/env python3
"""Lays PNG screenshots of one size out on a grid at half size: contact-sheet.py COLUMNS OUT.png IN.png...

Standard library only (zlib): reads 8-bit RGB or RGBA PNGs, as `korvan screenshot` writes them."""
import struct
import sys
import zlib


def read_png(path):
    data = open(path, 'rb').read()
    pos, idat, width, height, colour = 8, b'', 0, 0, 6
    while pos < len(data):
        (n,) = struct.unpack('>I', data[pos:pos + 4])
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + n]
        pos += 12 + n
        if kind == b'IHDR':
            width, height, depth, colour = struct.unpack('>IIBB', body[:10])
            if depth != 8 or colour not in (2, 6):
                sys.exit(f'{path}: only 8-bit RGB or RGBA PNGs')
        elif kind == b'IDAT':
            idat += body
    bpp = 4 if colour == 6 else 3
    raw, stride, rows, prev, i = zlib.decompress(idat), width * bpp, [], bytearray(width * bpp), 0
    for _ in range(height):
        kind, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b = prev[x]
            c = prev[x - bpp] if x >= bpp else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line) if bpp == 4 else b''.join(line[k:k + 3] + b'\xff' for k in range(0, stride, 3)))
        prev = line
    return width, height, rows


def write_png(path, width, height, rows):
    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body) & 0xffffffff)
    raw = b''.join(b'\0' + r for r in rows)
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0)) +
                chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    columns, out, images = int(sys.argv[1]), sys.argv[2], [read_png(p) for p in sys.argv[3:]]
    width, height = images[0][0], images[0][1]
    for path, (w, h, _) in zip(sys.argv[3:], images):
        if (w, h) != (width, height):
            sys.exit(f'{path} is {w}x{h}, not {width}x{height} as the first')
    half_w, half_h, gap = width // 2, height // 2, 8
    grid_rows = (len(images) + columns - 1) // columns
    sheet_w, sheet_h = columns * half_w + (columns + 1) * gap, grid_rows * half_h + (grid_rows + 1) * gap
    sheet = [bytearray(b'\x20\x24\x30\xff' * sheet_w) for _ in range(sheet_h)]
    for k, (_, _, rows) in enumerate(images):
        ox, oy = gap + (k % columns) * (half_w + gap), gap + (k // columns) * (half_h + gap)
        for y in range(half_h):
            r0, r1, line = rows[2 * y], rows[2 * y + 1], bytearray(half_w * 4)
            for x in range(half_w):
                for c in range(4):  # the mean of each 2 x 2 block
                    i = 8 * x + c
                    line[4 * x + c] = (r0[i] + r0[i + 4] + r1[i] + r1[i + 4] + 2) // 4
            sheet[oy + y][ox * 4:(ox + half_w) * 4] = line
    write_png(out, sheet_w, sheet_h, [bytes(r) for r in sheet])


if __name__ == '__main__':
    main()
