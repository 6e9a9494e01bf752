#!/usr/bin/env python3
"""Times kiwi's edit variables on the two systems of BM_SolverConstantChangeGridOf100 and
BM_SolverConstantChangeCardsOf100 (bench/uikit/UikitBench.cpp), built as our engine builds them: x, y, width and
height per view in the root's space, priorities below 1000 as the weights our solver gives them (e^(priority/40)).

- grid: a root of 375 x 812 and 100 views in ten columns of ten rows; each row hangs 4 points below the one above,
  the columns share the width between 8-point margins with 2-point gaps, heights want 60 (priority 750) and are at
  least 20.
- cards: 33 cards down the root, each a title and a subtitle on one line pinned between the card's edges, the
  labels' intrinsic sizes as their four inequalities (compression 750 / 749, hugging 251 / 250, vertically 750 / 250).

The first view's top offset is an edit variable flipping between 44 and 50; a step is suggestValue then
updateVariables, which writes every variable's value (the counterpart of reading every value from our solver).

kiwi is not installed here: unpack Debian's python3-kiwisolver next to this run and point PYTHONPATH at it:
    apt-get download python3-kiwisolver && dpkg -x python3-kiwisolver_*.deb kiwi
    PYTHONPATH=kiwi/usr/lib/python3/dist-packages python3 bench/uikit/kiwi_edit_variables.py
A step pays the interpreter for its two calls; the script times that apart (two calls of a method that does nothing
of note) and prints the step with and without it.
"""
import math
import sys
import time

import kiwisolver as kiwi


def weight(priority):
    return math.exp(priority / 40.0)


def root_of(s):
    x, y, w, h = (kiwi.Variable() for _ in range(4))
    for c in (x == 0, y == 0, w == 375, h == 812):
        s.addConstraint(c)
    return x, y, w, h


def grid():
    s = kiwi.Solver()
    x0, y0, w0, h0 = root_of(s)
    top = kiwi.Variable()
    s.addEditVariable(top, "strong")
    s.suggestValue(top, 44)
    views = [[kiwi.Variable() for _ in range(4)] for _ in range(100)]
    for i, (x, y, w, h) in enumerate(views):
        col, row = i % 10, i // 10
        if row == 0:
            s.addConstraint(y == y0 + top if i == 0 else y == y0 + 44)
        else:
            above = views[i - 10]
            s.addConstraint(y == above[1] + above[3] + 4)
        if col == 0:
            s.addConstraint(x == x0 + 8)
        else:
            left = views[i - 1]
            s.addConstraint(x == left[0] + left[2] + 2)
        s.addConstraint(x + w == x0 + w0 - 8 if col == 9 else w == views[i + 1][2])
        s.addConstraint((h == 60) | weight(750))
        s.addConstraint(h >= 20)
    check = lambda: abs(views[90][1].value() - (50 + 9 * 64)) < 1e-6
    return s, top, check


def cards():
    s = kiwi.Solver()
    x0, y0, w0, h0 = root_of(s)
    top = kiwi.Variable()
    s.addEditVariable(top, "strong")
    s.suggestValue(top, 44)

    def intrinsic(v, width, height, compression, hugging):
        x, y, w, h = v
        s.addConstraint((w >= width) | weight(compression))
        s.addConstraint((w <= width) | weight(hugging))
        s.addConstraint((h >= height) | weight(750))
        s.addConstraint((h <= height) | weight(250))

    previous = None
    for i in range(33):
        card, title, sub = ([kiwi.Variable() for _ in range(4)] for _ in range(3))
        intrinsic(title, 60 + (i * 37) % 140, 20, 750, 251)
        intrinsic(sub, 90 + (i * 53) % 200, 16, 749, 250)
        cx, cy, cw, ch = card
        tx, ty, tw, th = title
        sx, sy, sw, sh = sub
        s.addConstraint(cy == y0 + top if previous is None else cy == previous[1] + previous[3] + 8)
        s.addConstraint(cx == x0 + 8)
        s.addConstraint(cx + cw == x0 + w0 - 8)
        s.addConstraint(tx == cx + 12)
        s.addConstraint(ty == cy + 10)
        s.addConstraint(ty + th == cy + ch - 10)
        s.addConstraint(sx == tx + tw + 8)
        s.addConstraint(sx + sw == cx + cw - 12)
        s.addConstraint(sy + sh / 2 == ty + th / 2)
        previous = card
    last = previous
    check = lambda: abs(last[1].value() - (50 + 32 * 48)) < 1e-6
    return s, top, check


def per_step_us(step, repeats):
    best = math.inf
    for _ in range(5):
        t0 = time.perf_counter()
        for k in range(repeats):
            step(k)
        best = min(best, (time.perf_counter() - t0) / repeats * 1e6)
    return best


def main():
    repeats = int(sys.argv[1]) if len(sys.argv) > 1 else 20000
    for name, make in (("grid of 100 views", grid), ("33 cards of labels", cards)):
        s, top, check = make()

        def step(k):
            s.suggestValue(top, 50 if k % 2 == 0 else 44)
            s.updateVariables()

        def calls_only(k):
            s.hasEditVariable(top)
            s.hasEditVariable(top)

        step(0)
        assert check(), name
        with_calls = per_step_us(step, repeats)
        calls = per_step_us(calls_only, repeats)
        print(f"kiwi {kiwi.__version__}, {name}: one constant change, every value written: {with_calls:.2f} us a "
              f"step ({with_calls - calls:.2f} us without the {calls:.2f} us of the two interpreter calls; best of 5 "
              f"runs of {repeats})")


if __name__ == "__main__":
    main()
