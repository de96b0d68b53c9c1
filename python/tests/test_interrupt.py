"""Ctrl+C stops a long call, which holds the GIL only between its slices."""
import subprocess
import sys

import pytest

SCRIPT = """
import os, signal, threading
import tevix3d
cube = tevix3d.Cube.life(64)
cube.randomize(0.3, 1)
threading.Timer(0.3, os.kill, (os.getpid(), signal.SIGINT)).start()
try:
    {call}
except KeyboardInterrupt:
    print("stopped", cube.generation)
"""


@pytest.mark.parametrize("call", [
    "cube.step(10 ** 15)",
    "tevix3d.census(cube, soups=10 ** 12, threads=1)",
    "tevix3d.atlas(tevix3d.Cube.life(4), threads=1)",
], ids=["step", "census", "atlas"])
def test_ctrl_c_stops_a_long_call(call):
    done = subprocess.run([sys.executable, "-c", SCRIPT.format(call=call)], capture_output=True, text=True,
                          timeout=120, check=False)
    assert done.returncode == 0, done.stderr
    assert done.stdout.startswith("stopped ")
    if call.startswith("cube.step"):
        # Whole slices only: the cube stands at a generation it reached.
        assert int(done.stdout.split()[1]) > 0
