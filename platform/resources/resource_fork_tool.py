#!/usr/bin/python3
"""An independent reader and writer of resource forks for the tests, written from
the format notes alone (the classic resource-fork layout, and the AppleDouble
companion that holds it). It shares nothing with the library it checks.

    resource_fork_tool.py read COMPANION      list the resources of a companion's fork
    resource_fork_tool.py make KIND COMPANION write a hand-made companion, list what it holds

Each listed resource is one line: type (8 hex digits), ID, attribute byte, name
(hex, or '-' for none or an empty one) and data (hex, or '-' when empty), in map order.
"""
import struct
import sys


class Damaged(Exception):
    pass


def take(buf, offset, size):
    if offset < 0 or size < 0 or offset + size > len(buf):
        raise Damaged(f"{size} bytes at {offset} leave the {len(buf)}-byte buffer")
    return buf[offset:offset + size]


def u(buf, offset, size):
    return int.from_bytes(take(buf, offset, size), "big")


def parse_fork(fork):
    data_offset, map_offset, data_length, map_length = (u(fork, i, 4) for i in (0, 4, 8, 12))
    data = take(fork, data_offset, data_length)
    rmap = take(fork, map_offset, map_length)
    type_list = u(rmap, 24, 2)
    name_list = u(rmap, 26, 2)
    type_count = (u(rmap, type_list, 2) + 1) & 0xFFFF
    resources = []
    for t in range(type_count):
        entry = type_list + 2 + 8 * t
        rtype = u(rmap, entry, 4)
        count = u(rmap, entry + 4, 2) + 1
        refs = type_list + u(rmap, entry + 6, 2)
        for r in range(count):
            ref = refs + 12 * r
            rid = struct.unpack(">h", take(rmap, ref, 2))[0]
            name_offset = u(rmap, ref + 2, 2)
            attributes = u(rmap, ref + 4, 1)
            offset = u(rmap, ref + 5, 3)
            length = u(data, offset, 4)
            body = take(data, offset + 4, length)
            name = None
            if name_offset != 0xFFFF:
                at = name_list + name_offset
                name = take(rmap, at + 1, u(rmap, at, 1))
            resources.append((rtype, rid, attributes, name, body))
    return resources


def fork_of_companion(companion):
    if u(companion, 0, 4) != 0x00051607:
        raise Damaged("not an AppleDouble file")
    for n in range(u(companion, 24, 2)):
        entry_id, offset, length = struct.unpack(">III", take(companion, 26 + 12 * n, 12))
        if entry_id == 2:
            return take(companion, offset, length)
    return b""


def listing(resources):
    lines = []
    for rtype, rid, attributes, name, body in resources:
        name_text = name.hex() if name else "-"  # an empty name is no name
        lines.append(f"{rtype:08x} {rid} {attributes} {name_text} {body.hex() or '-'}")
    return lines


# --- Hand-made forks, laid out byte by byte ---------------------------------

def fork_bytes(types, data_first=True, gap=0, reversed_data=False, header_copy=True):
    """types: [(type, [(id, name or None, attributes, data)])]. Lays the data
    area out in the given or reversed order, with an optional gap before the map,
    and the name list in reverse order of the references."""
    flat = [(t, r) for t, rs in types for r in rs]
    order = list(reversed(flat)) if reversed_data else flat
    data = b""
    data_at = {}
    for key in order:
        data_at[id(key[1])] = len(data)
        data += struct.pack(">I", len(key[1][3])) + key[1][3]
    names = b""
    name_at = {}
    for key in reversed(flat):
        name = key[1][1]
        if name is not None:
            name_at[id(key[1])] = len(names)
            names += bytes([len(name)]) + name
    type_list = struct.pack(">H", (len(types) - 1) & 0xFFFF)
    refs = b""
    ref_offset = 2 + 8 * len(types)
    for rtype, rs in types:
        type_list += struct.pack(">4sHH", rtype, len(rs) - 1, ref_offset)
        ref_offset += 12 * len(rs)
    for rtype, rs in types:
        for r in rs:
            rid, name, attributes, body = r
            name_offset = name_at.get(id(r), 0xFFFF)
            refs += struct.pack(">hHB", rid, name_offset, attributes)
            refs += data_at[id(r)].to_bytes(3, "big") + b"\0\0\0\0"
    map_body = type_list + refs
    map_length = 28 + len(map_body) + len(names)
    data_offset = 256
    map_offset = data_offset + len(data) + gap
    header = struct.pack(">IIII", data_offset, map_offset, len(data), map_length)
    rmap = (header if header_copy else bytes(16)) + bytes(4) + bytes(2)
    rmap += struct.pack(">HHH", 0, 28, 28 + len(map_body)) + map_body + names
    return header + bytes(240) + data + bytes(gap) + rmap


EMPTY_FORK = (struct.pack(">IIII", 256, 256, 0, 30) + bytes(240) + bytes(16) + bytes(4)
              + bytes(2) + struct.pack(">HHH", 0, 28, 30) + b"\xff\xff")


def companion_bytes(fork, finder_info):
    """The platform's own layout: two entries, Finder info first at 50 with the
    extended-attribute area after it, the resource fork last; 4096 bytes with
    an empty fork."""
    finder_length = 4096 - 50 - len(EMPTY_FORK)
    fork_offset = 50 + finder_length
    header = struct.pack(">II16sH", 0x00051607, 0x00020000, b"Mac OS X        ", 2)
    header += struct.pack(">III", 9, 50, finder_length)
    header += struct.pack(">III", 2, fork_offset, len(fork))
    attributes = struct.pack(">4sIIII12sHH", b"ATTR", 0, fork_offset, 84 + 36, 0, bytes(12), 0, 0)
    finder = finder_info + bytes(2) + attributes
    finder += bytes(finder_length - len(finder))
    return header + finder + fork


def hand_made(kind):
    text, strs, icon = b"TEXT", b"STR#", b"ICN#"
    if kind == "names":
        types = [
            (text, [(128, b"Read Me", 0, b"Hello, world"),
                    (-1, None, 0x08, b""),
                    (32767, b"", 0x20, b"\x00\x01\x02")]),
            (strs, [(-32768, b"caf\x8e names", 0x04, b"\x00\x02\x01a\x02bc")]),
            (icon, [(0, b"Read Me", 0x50, bytes(range(128)) * 2)]),
        ]
        return fork_bytes(types, reversed_data=True, gap=17, header_copy=False), types
    if kind == "several-types":
        types = [(bytes([0x61 + t, 0x62, 0x63, 0x20]),
                  [(i, None if i % 2 else f"r{t}.{i}".encode(), i % 4 * 4, bytes([t]) * i)
                   for i in range(1, 6)])
                 for t in range(12)]
        return fork_bytes(types), types
    if kind == "empty-map":
        return fork_bytes([], gap=40), []
    if kind == "empty-fork":
        return EMPTY_FORK, []
    raise SystemExit(f"unknown kind {kind}")


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "read":
        with open(sys.argv[2], "rb") as f:
            print("\n".join(listing(parse_fork(fork_of_companion(f.read())))))
        return
    if len(sys.argv) == 4 and sys.argv[1] == "make":
        fork, types = hand_made(sys.argv[2])
        finder_info = b"TEXTttxt" + bytes(24)
        with open(sys.argv[3], "wb") as f:
            f.write(companion_bytes(fork, finder_info))
        # What the fork holds, as this reader sees it: the writer's own check.
        resources = parse_fork(fork)
        expected = [(int.from_bytes(t, "big"), r[0], r[2], r[1], r[3]) for t, rs in types for r in rs]
        assert resources == expected, (resources, expected)
        print("\n".join(listing(resources)))
        return
    raise SystemExit(__doc__)


if __name__ == "__main__":
    main()
