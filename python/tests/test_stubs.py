"""The type stubs name exactly what the module holds, so that editors see no more and no less."""
import ast

import conftest
import quorv


def test_stubs_match_the_module():
    tree = ast.parse((conftest.REPO / "python" / "quorv.pyi").read_text())
    defined = {node.name: node for node in tree.body if isinstance(node, (ast.FunctionDef, ast.ClassDef))}
    assert set(defined) == {name for name in dir(quorv) if not name.startswith("_")}
    for cls in ("dist", "Generator"):
        members = {node.name for node in defined[cls].body if isinstance(node, ast.FunctionDef)} - {"__init__"}
        assert members == {name for name in dir(getattr(quorv, cls)) if not name.startswith("_")}
