#!/usr/bin/env python3
# Writes codes-32768x32768.heic beside this script from plain-64x64.heic (one 64 x 64 HEVC picture, its image-size
# box saying 64 x 64): the copy's coded parameter set (the sequence parameter set in the hvcC box) claims a 32768 x
# 32768 picture, and every other box still says 64 x 64. Run it again after replacing the plain file.
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from nalbits import Bits, escape, ue_bits, unescape  # noqa: E402

here = os.path.dirname(os.path.abspath(__file__))
plain = open(os.path.join(here, 'plain-64x64.heic'), 'rb').read()
CONTAINERS = {b'meta': 4, b'iprp': 0, b'ipco': 0}  # bytes of a full box's header before the children


def boxes(data, start, end, path=()):
    """(path of box types, offset, size) of every box, depth first."""
    off = start
    while off + 8 <= end:
        size, kind = struct.unpack('>I4s', data[off:off + 8])
        yield path + (kind,), off, size
        if kind in CONTAINERS:
            yield from boxes(data, off + 8 + CONTAINERS[kind], off + size, path + (kind,))
        off += size


def find(data, kind):
    return next((p, o, s) for p, o, s in boxes(data, 0, len(data)) if p[-1] == kind)


def put32(data, at, value):
    data[at:at + 4] = struct.pack('>I', value)


def sps_with_size(sps, w, h):
    """The HEVC sequence parameter set (two header bytes, then the escaped payload) with another picture size."""
    r = Bits(unescape(sps[2:]))
    r.u(4)
    sub_layers = r.u(3)
    assert sub_layers == 0, 'one temporal layer'
    r.u(1)
    r.u(96)  # profile, tier and level
    r.ue()  # sps_seq_parameter_set_id
    assert r.ue() != 3, 'no separate colour planes'
    start = r.at
    r.ue()
    r.ue()
    bits = r.bits[:start] + ue_bits(w) + ue_bits(h) + r.bits[r.at:]
    bits = bits.rstrip('0')  # the stop bit stays last
    bits += '0' * (-len(bits) % 8)
    return sps[:2] + escape(bytes(int(bits[i:i + 8], 2) for i in range(0, len(bits), 8)))


def codes_size(w, h):
    d = bytearray(plain)
    _, hvcc, size = find(d, b'hvcC')
    body = bytearray(d[hvcc + 8:hvcc + size])
    at, arrays = 23, body[22]
    for _ in range(arrays):
        nal_type, count = body[at] & 0x3f, struct.unpack('>H', body[at + 1:at + 3])[0]
        at += 3
        for _ in range(count):
            n = struct.unpack('>H', body[at:at + 2])[0]
            if nal_type == 33:
                new = sps_with_size(bytes(body[at + 2:at + 2 + n]), w, h)
                body[at:at + 2 + n] = struct.pack('>H', len(new)) + new
                n = len(new)
            at += 2 + n
    grow = len(body) - (size - 8)
    d[hvcc + 8:hvcc + size] = body
    for p, o, s in list(boxes(plain, 0, len(plain))):
        if p[-1] in (b'meta', b'iprp', b'ipco', b'hvcC'):
            put32(d, o, s + grow)
    # The picture's bytes moved by as much: the location box's one item follows them.
    _, iloc, _ = find(d, b'iloc')
    version, offset_size, base_size = d[iloc + 8], d[iloc + 12] >> 4, d[iloc + 13] >> 4
    assert version == 0 and offset_size == 4 and base_size == 4, 'a plain location box'
    at = iloc + 14 + 2 + 2 + 2  # item count, item ID, data reference: the base offset
    assert struct.unpack('>H', d[iloc + 14:iloc + 16])[0] == 1, 'one item'
    put32(d, at, struct.unpack('>I', d[at:at + 4])[0] + grow)
    return d


for name, data in (('codes-32768x32768.heic', codes_size(32768, 32768)),):
    open(os.path.join(here, name), 'wb').write(data)
    print(name, len(data), 'bytes')
