"""A glider crossing the edge from face 0 onto its neighbour, as a strip of
pictures of the readable net: one PNG file for each fourth generation, and
the whole strip in one more.

    python3 glider_across_an_edge.py [OUTPUT_FOLDER]
"""
import pathlib
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.image  # noqa: E402
import numpy as np  # noqa: E402

import tevix3d  # noqa: E402

GLIDER = "x = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n"  # heads down and to the right

out = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")
out.mkdir(parents=True, exist_ok=True)

cube = tevix3d.Cube.life(16)
cube.paste(GLIDER, face=0, row=9, col=6)
frames = []
for frame in range(8):
    cube.save_png(str(out / f"glider_{frame:02}.png"), cell_size=4)
    frames.append(cube.picture(cell_size=4))
    cube.step(4)

gap = np.full((frames[0].shape[0], 8, 3), 255, dtype=np.uint8)
strip = np.hstack([part for picture in frames for part in (picture, gap)][:-1])
matplotlib.image.imsave(out / "glider_strip.png", strip)

# The glider lives on, now on another face than the one it started on.
assert cube.population == (5, 0), cube.population
assert not cube.green[0].any() and cube.green[1:].any()
print(f"{len(frames)} pictures and glider_strip.png in {out}; generation {cube.generation}")
