"""Shared helpers: the runner the build made, run as a script would."""
import os
import subprocess

import pytest


@pytest.fixture(scope="session")
def runner():
    """Runs tevix3d-cli with the given arguments and returns its standard output."""
    path = os.environ.get("TEVIX3D_CLI")
    if not path:
        pytest.skip("TEVIX3D_CLI names no runner (CTest sets it)")

    def run(*args):
        done = subprocess.run([path, *args], capture_output=True, text=True, check=False)
        assert done.returncode == 0, done.stderr
        return done.stdout

    return run
