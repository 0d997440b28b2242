#!/usr/bin/env python3
"""Renders the screenshots of the main screens into docs/screens/ by playing the scenarios in
tools/screens/ (each takes its shots with "screenshot" steps, paths from the repository root).

Usage: tools/make_screens.py [--binary PATH]      Standard library only.
"""
import argparse
import pathlib
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", default=str(ROOT / "build" / "release" / "app" / "stagewalker"))
    args = parser.parse_args()
    (ROOT / "docs" / "screens").mkdir(parents=True, exist_ok=True)
    failed = 0
    for scenario in sorted((ROOT / "tools" / "screens").glob("*.json")):
        run = subprocess.run([args.binary, "--test", str(scenario), "--seed", "3"], cwd=ROOT,
                             capture_output=True, text=True)
        print(f"{scenario.name}: {'done' if run.returncode == 0 else 'FAILED'}")
        if run.returncode != 0:
            failed += 1
            print(run.stderr[-1500:])
    print("screens in", ROOT / "docs" / "screens")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
