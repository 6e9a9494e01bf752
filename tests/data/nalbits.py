# Bit-level helpers shared by the hostile-file makers (mp4/make-hostile.py, heic/make-hostile.py): NAL payloads
# without and with their emulation-prevention bytes, an Exp-Golomb reader and writer.
def unescape(nal):
    out, zeros = bytearray(), 0
    for b in nal:
        if zeros >= 2 and b == 3:
            zeros = 0
            continue
        out.append(b)
        zeros = zeros + 1 if b == 0 else 0
    return out


def escape(rbsp):
    out, zeros = bytearray(), 0
    for b in rbsp:
        if zeros >= 2 and b <= 3:
            out.append(3)
            zeros = 0
        out.append(b)
        zeros = zeros + 1 if b == 0 else 0
    return out


class Bits:
    def __init__(self, data):
        self.bits = ''.join(f'{b:08b}' for b in data)
        self.at = 0

    def u(self, n):
        v = int(self.bits[self.at:self.at + n], 2)
        self.at += n
        return v

    def ue(self):
        zeros = 0
        while self.bits[self.at] == '0':
            zeros += 1
            self.at += 1
        return self.u(zeros + 1) - 1


def ue_bits(v):
    code = f'{v + 1:b}'
    return '0' * (len(code) - 1) + code
