#!/usr/bin/env python3
"""Runs scripts/check-layers.py over small planted trees: a clean tree passes,
and each kind of violation fails with a line naming it."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SCRIPT = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(__file__), "..", "..", "scripts", "check-layers.py")
REPO = os.path.abspath(os.path.join(os.path.dirname(SCRIPT), ".."))

CLEAN = {
    "src/platform/runtime/Clock.h": "#pragma once\n#include <chrono>\n",
    "src/platform/os/Zlib.cpp": '#include <zlib.h>\n#include "platform/runtime/Clock.h"\n',
    "src/core/stream/Segment.h": '#include "platform/os/Zlib.h"\n#include "containers/List.h"\n',
    "src/platform/os/Zlib.h": "#pragma once\n",
    "src/containers/List.h": '#include "platform/runtime/Clock.h"\n',
    "src/launcher/Main.cpp": '#include "platform/os/Zlib.h"\n#include "launcher/Main.h"\n',
    "src/launcher/Main.h": "#pragma once\n",
    "tests/support/TempFolder.h": '#include "platform/os/Zlib.h"\n',
    "tests/platform/os/ZlibTest.cpp": '#include "support/TempFolder.h"\n',
    "tests/launcher/MainTest.cpp": '#include "support/TempFolder.h"\n#include "launcher/Main.h"\n',
    "tools/packer/main.cpp": '#include "launcher/Main.h"\n// fork() in a comment is fine\n',
}

VIOLATIONS = [
    ("an include up the table", "src/containers/Bad.cpp", '#include "core/stream/Segment.h"\n',
     "src/core"),
    ("the launcher beyond the platform", "src/launcher/Bad.cpp",
     '#include "containers/List.h"\n', "src/containers"),
    ("zlib outside the OS layer", "src/core/stream/Bad.cpp", "#include <zlib.h>\n", "<zlib.h>"),
    ("curl in a tool", "tools/packer/bad.cpp", "#include <curl/curl.h>\n", "<curl/curl.h>"),
    ("a raw getrandom call", "src/containers/Seed.cpp", "int x = getrandom(b, 4, 0);\n",
     "getrandom"),
    ("a platform test using launcher test support", "tests/platform/os/BadTest.cpp",
     '#include "launcher/support/Rig.h"\n', "src/launcher"),
    ("a folder in no row", "src/elsewhere/Thing.cpp", "int y;\n", "no row"),
]


class CheckLayersTest(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="check-layers-")
        os.makedirs(os.path.join(self.root, "docs"))
        shutil.copy(os.path.join(REPO, "docs", "ARCHITECTURE.md"), os.path.join(self.root, "docs"))
        for path, text in CLEAN.items():
            self.plant(path, text)
        self.plant("tests/launcher/support/Rig.h", "#pragma once\n")

    def tearDown(self):
        shutil.rmtree(self.root)

    def plant(self, path, text):
        full = os.path.join(self.root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)

    def run_check(self):
        return subprocess.run([sys.executable, SCRIPT, "--root", self.root],
                              capture_output=True, text=True)

    def test_a_clean_tree_passes(self):
        result = self.run_check()
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("clean", result.stdout)

    def test_each_planted_violation_fails(self):
        for what, path, text, named in VIOLATIONS:
            with self.subTest(what):
                self.plant(path, text)
                result = self.run_check()
                os.remove(os.path.join(self.root, path))
                self.assertEqual(result.returncode, 1, what)
                self.assertIn(path, result.stderr)
                self.assertIn(named, result.stderr)
        self.assertEqual(self.run_check().returncode, 0)  # clean again


if __name__ == "__main__":
    unittest.main()
