"""An object census of Life (B3/S23) on the cube of size 16: 100 random
soups run until they repeat, the Life objects they leave counted by their
codes, the commonest as a bar chart.

    python3 census_bar_chart.py [OUTPUT_FOLDER]
"""
import collections
import pathlib
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

import tevix3d  # noqa: E402

SOUPS = 100

out = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")
out.mkdir(parents=True, exist_ok=True)

objects = collections.Counter()
for soup in range(SOUPS):
    cube = tevix3d.Cube.life(16)
    cube.randomize(0.3, seed=1, index=soup)
    cycle = cube.find_cycle(20_000)
    if cycle is None:
        continue
    cube.step(cycle["start"])  # onto the cycle, where every object has settled
    objects.update(cube.objects())

codes, counts = zip(*objects.most_common(12))
figure, axes = plt.subplots(figsize=(10, 4.5))
axes.bar(range(len(codes)), counts, color="tab:green")
axes.set_xticks(range(len(codes)), codes, rotation=45, ha="right", fontsize=8)
axes.set_ylabel("objects")
axes.set_title(f"B3/S23 on the cube of size 16: the objects {SOUPS} soups leave")
figure.tight_layout()
figure.savefig(out / "census_bar_chart.png", dpi=100)
print(f"{sum(objects.values())} objects of {len(objects)} kinds; census_bar_chart.png in {out}")
