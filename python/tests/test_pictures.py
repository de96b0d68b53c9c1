"""Pictures of the readable net, as the runner's paint --net-cell-size paints them."""
import numpy as np
import pytest

import tevix3d

matplotlib_image = pytest.importorskip("matplotlib.image")
pytestmark = pytest.mark.skipif(not hasattr(tevix3d.Cube, "picture"),
                                reason="the module is built without the painting library")


@pytest.mark.parametrize("size,cell_size,red", [(4, 8, "0,2,1"), (4, 11, None), (8, 4, None), (30, 2, "0,2,1")])
def test_png_as_the_runner_paints_it_and_picture_its_colours(runner, tmp_path, size, cell_size, red):
    cube = tevix3d.Cube(size, red=red)
    cube.randomize(0.4, 6)
    cube.step(3)
    cube.save_png(str(tmp_path / "module.png"), cell_size)
    args = ["paint", "--cube-size", str(size), "--random", "0.4", "--seed", "6", "--generations", "3",
            "--net-cell-size", str(cell_size), "--png", str(tmp_path / "runner.png")]
    if red is None:
        args.append("--no-red")
    else:
        args += ["--red", red]
    runner(*args)
    assert (tmp_path / "module.png").read_bytes() == (tmp_path / "runner.png").read_bytes()

    picture = cube.picture(cell_size)
    assert picture.shape == (3 * size * cell_size, 4 * size * cell_size, 3) and picture.dtype == np.uint8
    png = np.round(matplotlib_image.imread(str(tmp_path / "module.png")) * 255).astype(np.uint8)
    faces = png[:, :, 3] == 255
    assert faces.any() and (~faces).any()
    np.testing.assert_array_equal(picture[faces], png[faces][:, :3])
    assert not picture[png[:, :, 3] == 0].any()


@pytest.mark.parametrize("size,cell_size,message", [
    (4, 7, "from 8 to 1024"), (8, 0, "from 1 to 512 at cube size 8"), (1024, 5, "from 1 to 4 at cube size 1024")])
def test_cell_sizes_out_of_range_raise(tmp_path, size, cell_size, message):
    cube = tevix3d.Cube(size)
    with pytest.raises(ValueError, match="--net-cell-size needs a cell size " + message):
        cube.picture(cell_size)
    with pytest.raises(ValueError, match="--net-cell-size"):
        cube.save_png(str(tmp_path / "never.png"), cell_size)
    assert not (tmp_path / "never.png").exists()
