"""The module and the runner give the same cube from the same start."""
import pytest

import tevix3d

START_RULE = object()  # the runner's default rule

# size, green, red (None: off), count8, use1, density, seed, generations
CASES = [
    pytest.param(4, START_RULE, START_RULE, None, False, 0.5, 1, 0, id="size 4 soup as made"),
    pytest.param(4, START_RULE, START_RULE, None, False, 0.5, 9, 25, id="size 4 start rules"),
    pytest.param(4, "B3/S23", None, None, True, 0.4, 2, 17, id="size 4 life, corners count 1"),
    pytest.param(8, "B36/S23", "0,2,1;1,0,0", None, False, 0.3, 5, 40, id="size 8 B/S and rule string"),
    pytest.param(16, "B3/S23", None, None, False, 0.35, 123456789012, 60, id="size 16 large seed"),
    pytest.param(22, "0,3,1;1,2,0", START_RULE, True, False, 0.25, 4, 33, id="size 22 count 8 given"),
    pytest.param(64, "B3/S238", None, None, False, 0.5, 7, 20, id="size 64 survival on 8"),
    pytest.param(130, START_RULE, START_RULE, None, True, 0.2, 11, 5, id="size 130 words hang over"),
]


def _both(size, green, red, count8, use1, density, seed):
    args = ["run", "--cube-size", str(size), "--random", str(density), "--seed", str(seed)]
    kwargs = {}
    if green is not START_RULE:
        args += ["--green", green]
        kwargs["green"] = green
    if red is None:
        args.append("--no-red")
        kwargs["red"] = None
    elif red is not START_RULE:
        args += ["--red", red]
        kwargs["red"] = red
    if count8:
        args.append("--count8")
        kwargs["count8"] = True
    if use1:
        args.append("--use1")
        kwargs["use1"] = True
    cube = tevix3d.Cube(size, **kwargs)
    cube.randomize(density, seed)
    return args, cube


@pytest.mark.parametrize("size,green,red,count8,use1,density,seed,generations", CASES)
def test_grid_and_population_as_the_runner(runner, size, green, red, count8, use1, density, seed, generations):
    args, cube = _both(size, green, red, count8, use1, density, seed)
    cube.step(generations)
    text = runner(*args, "--generations", str(generations), "--print", "population", "--print", "grid")
    population, grid = text.split("\n", 1)
    assert cube.grid_text() == grid
    assert population == "green={} red={}".format(*cube.population)
    assert cube.generation == generations


@pytest.mark.parametrize("size,seed,generations", [(4, 3, 0), (8, 1, 30), (16, 5, 100)])
def test_objects_and_cycles_as_the_runner(runner, size, seed, generations):
    cube = tevix3d.Cube.life(size)
    cube.randomize(0.3, seed)
    cube.step(generations)
    text = runner("run", "--life", "--cube-size", str(size), "--random", "0.3", "--seed", str(seed),
                  "--generations", str(generations), "--print", "objects", "--until-cycle",
                  "--max-generations", "3000")
    lines = text.splitlines()
    objects = [line for line in lines if not line.startswith(("cycle", "symmetric", "no cycle"))]
    assert ["{} {}".format(code, count) for code, count in cube.objects().items()] == objects

    cycle = cube.find_cycle(3000)
    cycle_lines = [line for line in lines if line not in objects]
    if cycle is None:
        assert cycle_lines[0].startswith("no cycle within")
    else:
        assert cycle_lines[0] == "cycle start={start} period={period}".format(**cycle)
        if cycle["symmetric_start"] is not None:
            assert cycle_lines[1] == "symmetric start={symmetric_start} period={symmetric_period} " \
                                     "symmetry={symmetry}".format(**cycle)


def test_paste_as_the_runner_with_the_cells_beyond_the_edge_reported(runner, tmp_path):
    glider = "x = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n"
    (tmp_path / "glider.rle").write_text(glider)
    cube = tevix3d.Cube.life(8)
    with pytest.warns(UserWarning, match="3 living cells of 5 fell beyond the edge of face 2"):
        assert cube.paste(glider, 2, 6, 5) == (2, 3)
    grid = runner("run", "--life", "--cube-size", "8", "--paste", str(tmp_path / "glider.rle"),
                  "--at", "2,6,5", "--print", "grid")
    assert cube.grid_text() == grid
