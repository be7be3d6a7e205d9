"""cmake --install puts the module and its stubs where Python imports them from."""
import os
import subprocess
import sys

import conftest


def test_the_installed_module_imports(tmp_path):
    subprocess.run(["cmake", "--install", str(conftest.BUILD), "--prefix", str(tmp_path)], check=True, capture_output=True)
    site = tmp_path / "lib" / "python3" / "dist-packages"
    assert (site / "quorv.pyi").is_file()
    env = dict(os.environ, PYTHONPATH=str(site))
    script = "import quorv; print(quorv.__file__); print(quorv.dist('Gamma(2,1)').mean())"
    out = subprocess.run([sys.executable, "-c", script], env=env, capture_output=True, text=True, check=True, cwd=tmp_path)
    location, mean = out.stdout.split()
    assert location.startswith(str(site)) and float(mean) == 2.0
