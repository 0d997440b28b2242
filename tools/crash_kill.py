#!/usr/bin/env python3
"""Kills the game (SIGKILL) at random moments of a scripted run that saves often, again and
again on one data folder, and checks after every kill that the next start loads a whole save:
the old one or the new one, never a damaged one (a damaged file would be kept aside as
"Inventory.dat.damaged-*" and logged as not loaded).

Usage: tools/crash_kill.py [--kills N] [--binary PATH] [--seed S]
       (200 kills unless told; CI runs 20). Standard library only.
"""
import argparse
import pathlib
import random
import signal
import subprocess
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent
# Minor stages cleared one after another: every clear, card and coin writes the save.
SCENARIO = ROOT / "tools" / "crash_run.json"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--kills", type=int, default=200)
    parser.add_argument("--binary", default=str(ROOT / "build" / "release" / "app" / "stagewalker"))
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    rng = random.Random(args.seed)
    with tempfile.TemporaryDirectory(prefix="stagewalker-crash-") as data:
        folder = pathlib.Path(data)
        for kill in range(1, args.kills + 1):
            run = subprocess.Popen([args.binary, "--test", str(SCENARIO), "--data-dir", data, "--seed", str(kill)],
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
            time.sleep(rng.uniform(0.05, 1.5))
            # The whole group: the scenario runner and the game process it forked.
            try:
                import os
                os.killpg(run.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            run.wait()
            check = subprocess.run([args.binary, "--headless", "--data-dir", data, "--frames", "30"],
                                   capture_output=True, text=True)
            damaged = sorted(p.name for p in folder.glob("Inventory.dat.damaged-*"))
            log = (folder / "stagewalker.log").read_text(errors="replace") if (folder / "stagewalker.log").exists() else ""
            if check.returncode != 0 or damaged or "was not loaded" in log:
                print(f"kill {kill}: the next start did not load a whole save (exit {check.returncode}, kept {damaged})")
                print(check.stderr[-2000:])
                return 1
            print(f"kill {kill}: the save loaded whole")
    print(f"{args.kills} kills, every next start loaded a whole save")
    return 0


if __name__ == "__main__":
    sys.exit(main())
