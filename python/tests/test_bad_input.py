"""Everything a script can get wrong raises, with the runner's line, and crashes nothing."""
import numpy as np
import pytest

import tevix3d


def _cube():
    return tevix3d.Cube(8)


BAD = [
    pytest.param(lambda: tevix3d.Cube(5), ValueError, "--cube-size needs an even number from 4 to 1024", id="odd size"),
    pytest.param(lambda: tevix3d.Cube(2048), ValueError, "--cube-size", id="size too large"),
    pytest.param(lambda: tevix3d.Cube(-4), ValueError, "--cube-size", id="negative size"),
    pytest.param(lambda: tevix3d.Cube.life(2), ValueError, "--cube-size", id="life too small"),
    pytest.param(lambda: tevix3d.Cube(8, green="0,3"), ValueError, "--green: entry 1", id="rule entry"),
    pytest.param(lambda: tevix3d.Cube(8, red="B3/S2x"), ValueError, "--red: ", id="B/S notation"),
    pytest.param(lambda: _cube().randomize(1.5, 1), ValueError, "--random needs a density", id="density"),
    pytest.param(lambda: _cube().randomize(float("nan"), 1), ValueError, "--random", id="density nan"),
    pytest.param(lambda: _cube().randomize(0.5, -1), TypeError, "", id="negative seed"),
    pytest.param(lambda: _cube().step(-1), ValueError, "0 or more", id="negative step"),
    pytest.param(lambda: _cube().paste("x = 2, y = 1\nozz!", 0, 0, 0), ValueError, "Cannot paste: line", id="pattern"),
    pytest.param(lambda: _cube().paste("bo!", 6, 0, 0), ValueError, "--at 6,0,0 is no cell", id="paste face"),
    pytest.param(lambda: _cube().paste("bo!", 0, 0, 8), ValueError, "is no cell", id="paste column"),
    pytest.param(lambda: tevix3d.Cube.from_grid_text("hello"), ValueError, "line 1 is no row", id="grid text size"),
    pytest.param(lambda: tevix3d.Cube.from_grid_text("....\n" * 3), ValueError, "line 4", id="grid text short"),
    pytest.param(lambda: tevix3d.Cube.from_grid_text(("..X.\n" * 4 + "\n") * 6), ValueError, "line 1, column 3",
                 id="grid text character"),
    pytest.param(lambda: setattr(_cube(), "green", np.zeros((6, 4, 4), bool)), ValueError,
                 r"needs the shape \(6, 8, 8\)", id="layer shape"),
    pytest.param(lambda: setattr(_cube(), "red", np.zeros((6, 64), bool)), ValueError, "shape", id="layer dimensions"),
    pytest.param(lambda: setattr(_cube(), "green", np.zeros((6, 8, 8), float)), ValueError, "dtype float64",
                 id="layer dtype"),
    pytest.param(lambda: setattr(_cube(), "green", "cells"), (TypeError, ValueError), "", id="layer of text"),
    pytest.param(lambda: _cube().find_cycle(0), ValueError, "--max-generations", id="cycle bound"),
    pytest.param(lambda: tevix3d.neighbours(7), ValueError, "--cube-size", id="neighbours size"),
]


@pytest.mark.parametrize("call,error,message", BAD)
def test_bad_values_raise(call, error, message):
    with pytest.raises(error, match=message):
        call()


def test_bad_files_raise_os_errors_and_stay_as_they_were(tmp_path):
    with pytest.raises(FileNotFoundError, match='cannot read settings file ".*missing"'):
        tevix3d.Cube.load(str(tmp_path / "missing"))
    with pytest.raises(OSError):
        tevix3d.Cube.load(str(tmp_path))
    garbage = tmp_path / "garbage.cubesettings"
    garbage.write_bytes(b"\x00\xff" * 100)
    with pytest.raises(OSError):
        tevix3d.Cube.load(str(garbage))
    assert garbage.read_bytes() == b"\x00\xff" * 100
    (tmp_path / "folder").mkdir()
    with pytest.raises(OSError):
        _cube().save(str(tmp_path / "folder"))
    assert (tmp_path / "folder").is_dir()
