"""The module's cost over the engine's, side by side in one run:
cube.step(1000) at size 256 against the engine's own 1000 generations of
the same cube, and cube.green read at size 1024. Medians of the rounds.

    PYTHONPATH=build/bench/python/module python3 python/bench/module_speed.py [ROUNDS]
"""
import statistics
import sys
import time

import tevix3d

ROUNDS = int(sys.argv[1]) if len(sys.argv) > 1 else 7


def life_soup(size):
    cube = tevix3d.Cube(size, green="B3/S23")  # Conway's green rule, the start-up red rule
    cube.randomize(0.3, 1)
    return cube


cube = life_soup(256)
cube.step(50)  # past the soup's first burst
module, engine = [], []
for _ in range(ROUNDS):
    # Alternating, so both see the same load.
    engine.append(tevix3d._engine_seconds(cube, 1000))
    begin = time.perf_counter()
    cube.step(1000)
    module.append(time.perf_counter() - begin)
m, e = statistics.median(module), statistics.median(engine)
print(f"step(1000) at size 256: module {m * 1e3:.1f} ms, engine {e * 1e3:.1f} ms, "
      f"ratio {m / e:.3f} (goal at most 1.1); per round {', '.join(f'{a / b:.3f}' for a, b in zip(module, engine))}")

big = life_soup(1024)
reads = []
for _ in range(max(ROUNDS, 11)):
    begin = time.perf_counter()
    layer = big.green
    reads.append(time.perf_counter() - begin)
    del layer
print(f"green at size 1024: {statistics.median(reads) * 1e3:.1f} ms median, {min(reads) * 1e3:.1f} ms least "
      f"(goal at most 20 ms)")
big.step(1)  # the grid cache refilled after a step, as a script reads it
begin = time.perf_counter()
layer = big.green
print(f"green at size 1024 after a step: {(time.perf_counter() - begin) * 1e3:.1f} ms")
