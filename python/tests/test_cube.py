"""The cube's arrays, texts, files and threads."""
import threading

import numpy as np
import pytest

import tevix3d


@pytest.mark.parametrize("size", [4, 10, 66])
def test_layers_written_read_back_and_shown_in_the_grid_text(size):
    rng = np.random.default_rng(size)
    green = rng.random((6, size, size)) < 0.4
    red = rng.integers(0, 3, (6, size, size), dtype=np.int16)  # any non-zero value lives
    cube = tevix3d.Cube(size)
    cube.green = green
    cube.red = red
    assert cube.green.dtype == np.bool_ and cube.green.shape == (6, size, size)
    np.testing.assert_array_equal(cube.green, green)
    np.testing.assert_array_equal(cube.red, red != 0)
    assert cube.population == (green.sum(), (red != 0).sum())

    letters = np.array(list(".GRY"))[green.astype(int) + 2 * (red != 0)]
    expected = "".join("\n".join("".join(row) for row in face) + "\n\n" for face in letters)
    assert cube.grid_text() == expected
    again = tevix3d.Cube.from_grid_text(expected)
    np.testing.assert_array_equal(again.green, green)
    np.testing.assert_array_equal(again.red, red != 0)


def test_layers_are_copies_in_face_row_column_order():
    cube = tevix3d.Cube(6)
    layer = np.zeros((6, 6, 6), dtype=np.uint8)
    layer[3, 1, 4] = 1
    cube.green = layer
    read = cube.green
    read[:] = True  # changes the copy only
    assert cube.population == (1, 0)
    assert cube.grid_text().split("\n\n")[3].splitlines()[1] == "....G."


@pytest.mark.parametrize("size", [4, 12, 100])
def test_settings_files_round_trip(tmp_path, size):
    cube = tevix3d.Cube(size, green="B36/S23", use1=True)
    cube.randomize(0.3, 8)
    cube.red = cube.green[:, ::-1, :]
    path = tmp_path / "cube.cubesettings"
    cube.save(str(path))
    loaded = tevix3d.Cube.load(str(path))
    assert (loaded.size, loaded.green_rule, loaded.count8, loaded.use1) == (size, cube.green_rule, cube.count8, True)
    assert loaded.grid_text() == cube.grid_text()
    loaded.step(9)
    cube.step(9)
    assert loaded.grid_text() == cube.grid_text()


def test_neighbours_are_mutual_and_only_corner_cells_miss_one():
    for size in (4, 8, 30):
        table = tevix3d.neighbours(size)
        assert table.shape == (6 * size * size, 8)
        missing = table[:, 7] == -1
        assert missing.sum() == 8 * 3  # three cells meet at each of the 8 corners
        assert (table[:, :7] >= 0).all()
        for cell, row in enumerate(table):
            for other in row[row >= 0]:
                assert cell in table[other]
            assert len(set(row[row >= 0])) == len(row[row >= 0])


def test_two_threads_step_two_cubes_at_once():
    def made(seed):
        cube = tevix3d.Cube.life(64)
        cube.randomize(0.35, seed)
        return cube

    cubes = [made(1), made(2)]
    threads = [threading.Thread(target=cube.step, args=(150,)) for cube in cubes]
    for thread in threads:
        thread.start()
    # The main thread runs Python while the others step.
    reads = sum(made(3).population[0] >= 0 for _ in range(20))
    for thread in threads:
        thread.join()
    assert reads == 20
    for seed, cube in zip((1, 2), cubes):
        alone = made(seed)
        alone.step(150)
        assert cube.generation == 150 and cube.grid_text() == alone.grid_text()


def test_one_cube_stepped_and_read_from_two_threads_stays_whole():
    cube = tevix3d.Cube.life(32)
    cube.randomize(0.3, 4)
    thread = threading.Thread(target=cube.step, args=(300,))
    thread.start()
    while thread.is_alive():
        assert cube.green.shape == (6, 32, 32)
    thread.join()
    alone = tevix3d.Cube.life(32)
    alone.randomize(0.3, 4)
    alone.step(300)
    assert cube.grid_text() == alone.grid_text()
