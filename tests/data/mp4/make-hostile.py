#!/usr/bin/env python3
# Writes the hostile movies beside this script from plain-64x64.mp4 (five 64 x 64 H.264 pictures at 25/s, index at
# the end): each is the plain file with one lie in its boxes. Run it again after replacing the plain file.
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from nalbits import Bits, escape, ue_bits, unescape  # noqa: E402

here = os.path.dirname(os.path.abspath(__file__))
plain = open(os.path.join(here, 'plain-64x64.mp4'), 'rb').read()
CONTAINERS = {b'moov', b'trak', b'mdia', b'minf', b'stbl', b'edts', b'dinf'}


def boxes(data, start, end, path=()):
    """(path of box types, offset, size) of every box, depth first."""
    off = start
    while off + 8 <= end:
        size, kind = struct.unpack('>I4s', data[off:off + 8])
        yield path + (kind,), off, size
        if kind in CONTAINERS:
            yield from boxes(data, off + 8, off + size, path + (kind,))
        elif kind == b'stsd':
            yield from boxes(data, off + 16, off + size, path + (kind,))
        elif kind == b'avc1':
            yield from boxes(data, off + 8 + 78, off + size, path + (kind,))
        off += size


def find(data, kind):
    return next((p, o, s) for p, o, s in boxes(data, 0, len(data)) if p[-1] == kind)


def put32(data, at, value):
    data[at:at + 4] = struct.pack('>I', value)


def million_frames():
    """The sample tables count a million 100-byte pictures in one chunk (the durations follow); five are stored."""
    d = bytearray(plain)
    _, stts, _ = find(d, b'stts')
    delta = struct.unpack('>I', d[stts + 20:stts + 24])[0]
    put32(d, stts + 16, 1_000_000)
    _, mdhd, _ = find(d, b'mdhd')
    put32(d, mdhd + 24, 1_000_000 * delta)
    _, stsz, _ = find(d, b'stsz')
    put32(d, stsz + 12, 100)  # one size for every sample: no table follows
    put32(d, stsz + 16, 1_000_000)
    _, stsc, _ = find(d, b'stsc')
    put32(d, stsc + 20, 1_000_000)  # samples in the first (only) chunk
    return d


# --- H.264 sequence parameter set rewriting (bit level) ---
def sps_with_size(sps, mbs_w, mbs_h):
    rbsp = unescape(sps[1:])
    r = Bits(rbsp)
    profile = r.u(8)
    r.u(16)
    r.ue()  # seq_parameter_set_id
    assert profile in (66, 77), 'a baseline or main profile parameter set'
    r.ue()  # log2_max_frame_num_minus4
    if r.ue() == 0:  # pic_order_cnt_type
        r.ue()
    r.ue()  # max_num_ref_frames
    r.u(1)
    start = r.at
    r.ue()
    r.ue()
    bits = r.bits[:start] + ue_bits(mbs_w - 1) + ue_bits(mbs_h - 1) + r.bits[r.at:]
    # Keep the stop bit last: drop the old trailing zeros, pad the new end.
    bits = bits.rstrip('0')
    bits += '0' * (-len(bits) % 8)
    out = bytes(int(bits[i:i + 8], 2) for i in range(0, len(bits), 8))
    return sps[:1] + escape(out)


def huge_picture(side, boxes_too):
    """The parameter set (and, with boxes_too, the sample entry and track header) declare a side x side picture."""
    d = bytearray(plain)
    path, avcc, size = find(d, b'avcC')
    body = d[avcc + 8:avcc + size]
    sps_len = struct.unpack('>H', body[6:8])[0]
    sps = bytes(body[8:8 + sps_len])
    new_sps = sps_with_size(sps, side // 16, side // 16)
    new_body = body[:6] + struct.pack('>H', len(new_sps)) + new_sps + body[8 + sps_len:]
    grow = len(new_body) - len(body)
    d[avcc + 8:avcc + size] = new_body
    # Every box around the parameter set grows with it (the pictures are before the index: no offset moves).
    for p, o, s in list(boxes(bytes(plain), 0, len(plain))):
        if p[-1] in (b'moov', b'trak', b'mdia', b'minf', b'stbl', b'stsd', b'avc1', b'avcC') and o <= avcc:
            put32(d, o, s + grow)
    if not boxes_too:
        return d
    _, avc1, _ = find(d, b'avc1')
    d[avc1 + 32:avc1 + 36] = struct.pack('>HH', side, side)
    _, tkhd, _ = find(d, b'tkhd')
    put32(d, tkhd + 84, side << 16)
    put32(d, tkhd + 88, side << 16)
    return d


for name, data in (('declares-a-million-frames.mp4', million_frames()),
                   ('declares-8192x8192.mp4', huge_picture(8192, True)),
                   ('codes-8192x8192.mp4', huge_picture(8192, False))):
    open(os.path.join(here, name), 'wb').write(data)
    print(name, len(data), 'bytes')
