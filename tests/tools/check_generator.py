#!/usr/bin/env python3
"""Reruns one generator of tools/ on a copy of the source tree and compares what it writes with
the committed files, so generated data never drifts from its generator.

    check_generator.py SOURCE_DIR GENERATOR [ARGS...]

The copy holds tools/, assets/, tables/ and tests/; the generator runs there as it would in
the source tree. Every file it adds or changes is a failure (listed), as is a failing run.
"""
import filecmp
import os
import shutil
import subprocess
import sys
import tempfile

COPIED = ["tools", "assets", "tables", "tests"]


def snapshot(root):
    files = {}
    for part in COPIED:
        for folder, _, names in os.walk(os.path.join(root, part)):
            for n in names:
                if n.endswith(".pyc"):
                    continue
                path = os.path.join(folder, n)
                files[os.path.relpath(path, root)] = path
    return files


def main():
    source, generator, args = sys.argv[1], sys.argv[2], sys.argv[3:]
    with tempfile.TemporaryDirectory(prefix="stagewalker-drift-") as copy:
        for part in COPIED:
            shutil.copytree(os.path.join(source, part), os.path.join(copy, part),
                            ignore=shutil.ignore_patterns("__pycache__"))
        before = snapshot(copy)
        run = subprocess.run([sys.executable, os.path.join(copy, "tools", generator)] + args, cwd=copy,
                             capture_output=True, text=True)
        if run.returncode != 0:
            print(run.stdout + run.stderr)
            print("%s failed with status %d" % (generator, run.returncode))
            return 1
        after = snapshot(copy)
        added = sorted(set(after) - set(before))
        changed = sorted(p for p in after if p in before and not filecmp.cmp(after[p], os.path.join(source, p), shallow=False))
        for p in added:
            print("not committed: " + p)
        for p in changed:
            print("differs from its generator's output: " + p)
        if added or changed:
            print("%s: %d files not committed, %d differ; run it and commit what it writes" % (generator, len(added), len(changed)))
            return 1
        print("%s: its output matches the committed files" % generator)
        return 0


if __name__ == "__main__":
    sys.exit(main())
