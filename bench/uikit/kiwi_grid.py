#!/usr/bin/env python3
"""Times kiwi's edit variables on the grid of BM_SolverConstantChangeGridOf100 (bench/uikit/UikitBench.cpp).

The same system: a root of 375 x 812 and 100 views in ten columns of ten rows, x, y, width and height per view in
the root's space; each row hangs 4 points below the one above, the columns share the width between 8-point margins
with 2-point gaps, heights want 60 (strength of priority 750) and are at least 20. The first view's top offset is an
edit variable that flips between 44 and 50; each step is suggestValue then updateVariables, which writes every
variable's value (the counterpart of reading all 404 values from our solver).

kiwi is not installed here: unpack Debian's python3-kiwisolver next to this run and point PYTHONPATH at it:
    apt-get download python3-kiwisolver && dpkg -x python3-kiwisolver_*.deb kiwi
    PYTHONPATH=kiwi/usr/lib/python3/dist-packages python3 bench/uikit/kiwi_grid.py
The figure includes the interpreter's cost of the two calls a step; the script times that cost apart (two calls of
a method that does nothing of note) and prints the step with and without it.
"""
import math
import sys
import time

import kiwisolver as kiwi

VIEWS = 100


def strength(priority):
    # The same weight our solver gives a priority below 1000.
    return math.exp(priority / 40.0)


def build():
    s = kiwi.Solver()
    root = [kiwi.Variable() for _ in range(4)]
    x0, y0, w0, h0 = root
    for c in (x0 == 0, y0 == 0, w0 == 375, h0 == 812):
        s.addConstraint(c)
    views = [[kiwi.Variable() for _ in range(4)] for _ in range(VIEWS)]
    top = kiwi.Variable()
    s.addEditVariable(top, "strong")
    s.suggestValue(top, 44)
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
        if col == 9:
            s.addConstraint(x + w == x0 + w0 - 8)
        else:
            s.addConstraint(w == views[i + 1][2])
        s.addConstraint((h == 60) | strength(750))
        s.addConstraint(h >= 20)
    s.updateVariables()
    return s, top, views


def per_step_us(step, repeats):
    best = math.inf
    for _ in range(5):
        t0 = time.perf_counter()
        for k in range(repeats):
            step(k)
        best = min(best, (time.perf_counter() - t0) / repeats * 1e6)
    return best


def main():
    s, top, views = build()
    repeats = int(sys.argv[1]) if len(sys.argv) > 1 else 20000

    def step(k):
        s.suggestValue(top, 50 if k % 2 == 0 else 44)
        s.updateVariables()

    def calls_only(k):
        s.hasEditVariable(top)
        s.hasEditVariable(top)

    step(0)
    assert abs(views[90][1].value() - (50 + 9 * 64)) < 1e-6, views[90][1].value()
    step(1)
    with_calls = per_step_us(step, repeats)
    calls = per_step_us(calls_only, repeats)
    print(f"kiwi {kiwi.__version__}: one constant change of the 100-view grid, every value written: "
          f"{with_calls:.2f} us a step ({with_calls - calls:.2f} us without the {calls:.2f} us of the two "
          f"interpreter calls; best of 5 runs of {repeats})")


if __name__ == "__main__":
    main()
