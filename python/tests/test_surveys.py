"""The census and the atlas give the rows of the runner's CSV files."""
import csv

import pytest

import tevix3d


def _csv_columns(path):
    with open(path, newline="") as file:
        rows = list(csv.DictReader(line for line in file if not line.startswith("#")))
    return {name: [row[name] for row in rows] for name in rows[0]}


def _as_csv(columns):
    return {name: ["" if value is None else str(value) for value in values] for name, values in columns.items()}


@pytest.mark.parametrize("cube,args,options", [
    pytest.param(lambda: tevix3d.Cube.life(8), ["--life", "--cube-size", "8", "--rules", "B3/S23", "--seed", "2"],
                 {"rules": "B3/S23", "seed": 2}, id="life at size 8"),
    pytest.param(lambda: tevix3d.Cube(4), ["--rules", "100-140", "--density", "0.5"],
                 {"rules": "100-140", "density": 0.5}, id="a range of rules at size 4"),
    pytest.param(lambda: tevix3d.Cube(6, use1=True), ["--cube-size", "6", "--use1", "--layer", "red", "--rules", "7",
                                                      "--shard", "1/3"],
                 {"layer": "red", "rules": "7", "shard": (1, 3)}, id="red layer shard"),
])
def test_census_rows_as_the_runner_writes_them(runner, tmp_path, cube, args, options):
    columns = tevix3d.census(cube(), soups=12, max_generations=2000, threads=2, **options)
    # The module gives the attractor lines; the object lines are the runner's alone.
    runner("census", *args, "--no-objects", "--soups", "12", "--max-generations", "2000", "--threads", "2",
           "--out", str(tmp_path / "census.csv"))
    assert _as_csv(columns) == _csv_columns(tmp_path / "census.csv")


def test_atlas_rows_as_the_runner_writes_them(runner, tmp_path):
    columns = tevix3d.atlas(shard=(3, 500), max_generations=500, threads=2)
    runner("atlas", "--shard", "3/500", "--max-generations", "500", "--threads", "2",
           "--csv", str(tmp_path / "atlas.csv"))
    assert _as_csv(columns) == _csv_columns(tmp_path / "atlas.csv")

    cube = tevix3d.Cube.life(4)
    cube.randomize(0.5, 3)
    columns = tevix3d.atlas(cube, shard=(7, 2000), max_generations=300)
    runner("atlas", "--life", "--random", "0.5", "--seed", "3", "--shard", "7/2000", "--max-generations", "300",
           "--csv", str(tmp_path / "life.csv"))
    assert _as_csv(columns) == _csv_columns(tmp_path / "life.csv")


@pytest.mark.parametrize("call,message", [
    pytest.param(lambda: tevix3d.census(rules="70000-70001"), "--rules needs rule numbers A-B", id="rule range"),
    pytest.param(lambda: tevix3d.census(rules="B3/S2x"), "--rules: ", id="rule text"),
    pytest.param(lambda: tevix3d.census(rules="B38/S23"), 'needs "count 8" on', id="rule needs count 8"),
    pytest.param(lambda: tevix3d.census(layer="blue"), "--layer takes green or red", id="layer"),
    pytest.param(lambda: tevix3d.census(soups=0), "--soups", id="no soup"),
    pytest.param(lambda: tevix3d.census(density=2), "--density", id="density"),
    pytest.param(lambda: tevix3d.census(shard=(3, 3)), "--shard", id="census shard"),
    pytest.param(lambda: tevix3d.census(threads=0), "--threads", id="threads"),
    pytest.param(lambda: tevix3d.census(tevix3d.Cube(4, red=None), layer="red"), "red", id="red layer off"),
    pytest.param(lambda: tevix3d.atlas(tevix3d.Cube(8)), "size 4 only", id="atlas size"),
    pytest.param(lambda: tevix3d.atlas(tevix3d.Cube.life(4), layer="red"), "--no-red", id="atlas red off"),
    pytest.param(lambda: tevix3d.atlas(shard=(0, 70000)), "--shard", id="atlas shard"),
    pytest.param(lambda: tevix3d.atlas(max_generations=0), "--max-generations", id="atlas limit"),
])
def test_bad_survey_options_raise(call, message):
    with pytest.raises(ValueError, match=message):
        call()
