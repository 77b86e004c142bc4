"""Every module that the journeys, their helpers and the tools import is
either the standard library, one of the project's own files, or comes from a
Debian package that scripts/install-deps installs, and can be imported here.
A module installed by hand once would otherwise pass on this machine and
fail on the next fresh one."""

import ast
import importlib.util
import os
import re
import subprocess
import sys
import unittest

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
SCANNED = ("tests", "tools", "bench")

# Debian package of each third-party module, and of each GObject
# introspection namespace taken from gi.repository.
MODULE_PACKAGES = {
    "PIL": "python3-pil",
    "fontTools": "python3-fonttools",
    "gi": "python3-gi",
    "pyatspi": "python3-pyatspi",
}
TYPELIB_PACKAGES = {
    "GLib": "gir1.2-glib-2.0",
    "Gio": "gir1.2-glib-2.0",
    "Atspi": "gir1.2-atspi-2.0",
}


def python_files():
    for top in SCANNED:
        for directory, dirs, files in os.walk(os.path.join(ROOT, top)):
            dirs[:] = [d for d in dirs if d != "__pycache__" and not d.startswith(".")]
            for name in sorted(files):
                if name.endswith(".py"):
                    yield os.path.join(directory, name)


def imports(path):
    """(module, line) of every absolute import in a file; a name taken from
    gi.repository is reported as "gi.repository.<name>"."""
    with open(path, encoding="utf-8") as f:
        tree = ast.parse(f.read(), path)
    for node in ast.walk(tree):
        if isinstance(node, ast.Import):
            for alias in node.names:
                yield alias.name, node.lineno
        elif isinstance(node, ast.ImportFrom) and node.level == 0 and node.module:
            if node.module == "gi.repository":
                for alias in node.names:
                    yield f"gi.repository.{alias.name}", node.lineno
            else:
                yield node.module, node.lineno


def installed_by_script():
    with open(os.path.join(ROOT, "scripts", "install-deps"), encoding="utf-8") as f:
        text = f.read()
    match = re.search(r"^packages=\((.*?)^\)", text, re.S | re.M)
    if not match:
        raise AssertionError("scripts/install-deps has no packages=( ... ) list")
    body = "\n".join(line.split("#", 1)[0] for line in match.group(1).splitlines())
    return set(body.split())


def owning_package(path):
    """The Debian package that holds a file, for the message; None if unknown."""
    try:
        out = subprocess.run(["dpkg-query", "-S", os.path.realpath(path)], capture_output=True, text=True).stdout
    except FileNotFoundError:
        return None
    return out.split(":", 1)[0] if out else None


def typelib_present(namespace):
    import gi
    return bool(gi.Repository.get_default().enumerate_versions(namespace))


class PythonModules(unittest.TestCase):
    def setUp(self):
        self.files = list(python_files())
        self.local = {os.path.splitext(os.path.basename(p))[0] for p in self.files}
        self.listed = installed_by_script()

    def third_party(self):
        """{top-level name or gi namespace: [where it is imported]}."""
        found = {}
        for path in self.files:
            for module, line in imports(path):
                top = module.split(".")[0]
                if top in sys.stdlib_module_names or top in self.local or top == "__future__":
                    continue
                key = module if module.startswith("gi.repository.") else top
                found.setdefault(key, []).append(f"{os.path.relpath(path, ROOT)}:{line}")
        return found

    def test_the_scan_sees_the_imports(self):
        # Guards the scan itself: these are imported today, by the journeys and the tools.
        found = self.third_party()
        for module in ("PIL", "pyatspi", "fontTools", "gi.repository.GLib"):
            self.assertIn(module, found)

    def test_every_imported_module_is_installed_by_the_script_and_importable(self):
        problems = []
        for module, where in sorted(self.third_party().items()):
            at = ", ".join(where[:3])
            if module.startswith("gi.repository."):
                namespace = module.rpartition(".")[2]
                package = TYPELIB_PACKAGES.get(namespace)
                present = importlib.util.find_spec("gi") is not None and typelib_present(namespace)
                if package is None:
                    problems.append(f"{module} ({at}): no package known for the {namespace} typelib; "
                                    "add it to TYPELIB_PACKAGES and to scripts/install-deps")
                    continue
            else:
                package = MODULE_PACKAGES.get(module)
                spec = importlib.util.find_spec(module)
                present = spec is not None
                if package is None:
                    hint = owning_package(spec.origin) if spec and spec.origin else None
                    problems.append(f"{module} ({at}): no package known for it"
                                    + (f" (here it comes from {hint})" if hint else "")
                                    + "; add it to MODULE_PACKAGES and to scripts/install-deps")
                    continue
            if package not in self.listed:
                problems.append(f"{module} ({at}): scripts/install-deps does not install {package}")
            if not present:
                problems.append(f"{module} ({at}): cannot be imported; install {package} (scripts/install-deps)")
        if problems:
            self.fail("\n" + "\n".join(problems))


if __name__ == "__main__":
    unittest.main()
