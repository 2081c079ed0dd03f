#!/usr/bin/env python3
"""The long reliability runs of `scripts/test --long`, against the real binary.

  saves     every key the game reads, holding hostile values, on scenes 0 to 8: no crash, no
            sanitizer report, no NaN or infinity in any component's fields
  inputs    fuzzed input files: a malformed one exits 2 with exactly one line on stderr, a
            well-formed one runs; nothing crashes
  kills     writers and game runs killed with SIGKILL at random moments: every acknowledged
            write is there afterwards and the save passes SQLite's integrity check
  opens     several processes opening one new save at once: every one succeeds
  purchases the game killed at random moments while it buys cars, colours and upgrades, buys
            in-app money and spins the wheel, then launched again: the money plus the price of
            everything owned changes only by the in-app money granted (once per transaction)
            and the one prize of a spin, and no prize or grant is left unpaid

Each part prints one summary line; the script exits 1 when any part found a fault. Options
choose the parts and their sizes; the defaults are the figures the reliability note reports.
"""
import argparse
import concurrent.futures
import json
import os
import random
import re
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SANITIZER_MARKS = ("runtime error:", "AddressSanitizer", "LeakSanitizer", "UndefinedBehaviorSanitizer")


def game_keys():
    """Every key of the save: the named keys of save_keys.h and the per-car keys."""
    text = open(os.path.join(ROOT, "game/save/save_keys.h"), encoding="utf-8").read()
    keys = re.findall(r'inline constexpr const char \w+\[\] = "([^"]+)";', text)
    keys = [k for k in keys if k not in ("aracrenkleri", "kacincikademe")]
    keys += ["aracrenkleri%d" % n for n in range(1, 19)]
    keys += ["kacincikademe%d" % i for i in range(18)]
    return sorted(set(keys))


HOSTILE = [
    ("int", -2147483648), ("int", 2147483647), ("int", 2147483648), ("int", -1), ("int", 0),
    ("int", 10 ** 15), ("float", float("inf")), ("float", float("-inf")), ("float", -1e30),
    ("float", 1e30), ("float", None), ("string", b"\xff\xfe"), ("string", ""), ("string", "9" * 5000),
    ("string", "abc"), ("string", "-1"), ("string", "99:99:99"), ("string", "13/45/0000"),
    ("string", "1" * 17), ("string", "7777777"),
]


def new_save(binary, path):
    subprocess.run([binary, "prefs", "--prefs", path, "set", "reliability", "int", "1"],
                   check=True, capture_output=True)


def write_rows(path, rows):
    """Writes rows straight into the save's table, as a hand edit or a damaged copy would."""
    db = sqlite3.connect(path)
    with db:
        for key, (kind, value) in rows.items():
            db.execute("INSERT INTO prefs(key, type, value) VALUES(?, ?, ?) "
                       "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                       (key, kind, value))
    db.close()


def non_finite_fields(report):
    bad = []
    for comp, fields in report.get("components", {}).items():
        for name, value in fields.items():
            values = value if isinstance(value, list) else [value]
            if any(v in ("nan", "inf", "-inf") for v in values if isinstance(v, str)):
                bad.append("%s.%s" % (comp, name))
    return bad


def run_saves(binary, rounds, seconds, jobs):
    keys = game_keys()
    faults = []

    def one(task):
        scene, rnd = task
        rng = random.Random(scene * 1000 + rnd)
        with tempfile.TemporaryDirectory(prefix="nearmiss-saves-") as tmp:
            save = os.path.join(tmp, "p.db")
            new_save(binary, save)
            # Round 0 of each scene gives every key one value, later rounds mix them.
            rows = {k: HOSTILE[(i + rnd) % len(HOSTILE)] if rnd == 0 else rng.choice(HOSTILE)
                    for i, k in enumerate(keys)}
            write_rows(save, rows)
            report = os.path.join(tmp, "r.json")
            p = subprocess.run([binary, "--headless", "--scene", str(scene), "--seconds", str(seconds),
                                "--prefs", save, "--report", report], capture_output=True, text=True,
                               errors="replace")
            where = "scene %d round %d" % (scene, rnd)
            if p.returncode != 0:
                return "%s: exit %d: %s" % (where, p.returncode, p.stderr.strip()[-300:])
            if any(m in p.stderr for m in SANITIZER_MARKS):
                return "%s: sanitizer: %s" % (where, p.stderr.strip()[-300:])
            try:
                bad = non_finite_fields(json.load(open(report, encoding="utf-8")))
            except ValueError as e:
                return "%s: report does not parse: %s" % (where, e)
            if bad:
                return "%s: non-finite fields %s" % (where, ", ".join(bad[:5]))
        return None

    tasks = [(s, r) for s in range(9) for r in range(rounds)]
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        faults = [f for f in pool.map(one, tasks) if f]
    print("saves: %d runs of %d keys with hostile values on scenes 0-8, %d faults" % (len(tasks), len(keys), len(faults)))
    for f in faults[:10]:
        print("  " + f)
    return not faults


VALID_LINES = [
    "0 press oyungazui", "0.2 tilt 0.3", "0.3 tap oyunkorna", "0.4 touch down 1 640 300",
    "0.45 touch move 1 700 320", "0.5 touch up 1 700 320", "0.6 key down Left", "0.7 key up Left",
    "0.8 release oyungazui", "0.9 press oyunnos", "1.0 release oyunnos",
]


def malformed(rng):
    """An input file with one fault the parser must name: returns its text."""
    lines = list(VALID_LINES)
    i = rng.randrange(len(lines))
    t = lines[i].split()
    fault = rng.randrange(12)
    if fault == 0:
        t[0] = rng.choice(["soon", "-1", "0x10", "nan", "inf", "1e999", "", "--", "1,5"]) or "x"
    elif fault == 1:
        t[1] = rng.choice(["jump", "PRESS", "touchdown", "\u00e7", "tilts"])
    elif fault == 2:
        lines[i] = "%s tilt %s" % (t[0], rng.choice(["nan", "inf", "-inf", "1e39", "left", "0x1", "1..2"]))
        return "\n".join(lines) + "\n"
    elif fault == 3:
        lines[i] = "%s touch %s %s 10 10" % (t[0], rng.choice(["down", "up"]), rng.choice(["-1", "100", "1.5", "x"]))
        return "\n".join(lines) + "\n"
    elif fault == 4:
        lines[i] = "%s touch down 1 %s 10" % (t[0], rng.choice(["nan", "inf", "1e39", "x"]))
        return "\n".join(lines) + "\n"
    elif fault == 5:
        t.append("extra")
    elif fault == 6:
        t = t[:1]
    elif fault == 7:
        lines.insert(i + 1, "0.0001 press oyungazui" if i > 0 else "5 press a\n1 press b")
        if i == 0:
            return "\n".join(lines) + "\n"
    elif fault == 8:
        t[0] = "x" * rng.choice([81, 5000, 300000])
    elif fault == 9:
        lines[i] = "%s frame %s" % (t[0], rng.choice(["0", "2", "-0.1", "nan"]))
        return "\n".join(lines) + "\n"
    elif fault == 10:
        lines[i] = "%s key %s W" % (t[0], rng.choice(["press", "hold", ""]) or "x")
        return "\n".join(lines) + "\n"
    else:
        lines[i] = "%s seed %s" % (t[0], rng.choice(["-1", "x", "1.5", "99999999999999999999999"]))
        return "\n".join(lines) + "\n"
    lines[i] = " ".join(t)
    return "\n".join(lines) + "\n"


def well_formed(rng):
    """A valid file with odd but allowed content: unknown elements, huge tilts, comments."""
    lines = list(VALID_LINES)
    extra = rng.choice(["0.5 tap nosuchbutton", "0.5 tilt 1e20", "0.5 tilt -1e20", "0.5 key down F99",
                        "# a comment", "0.5 press citybuttons/3", "  0.5   tilt   0.1  # spaced",
                        "0.5 touch down 5 -100000 99999", "0.5 release nothing"])
    lines.insert(5, extra)
    return "\n".join(lines) + "\n"


def run_inputs(binary, files, jobs):
    faults = []

    def one(n):
        rng = random.Random(n)
        bad = n % 4 != 0  # three in four are malformed
        text = malformed(rng) if bad else well_formed(rng)
        with tempfile.TemporaryDirectory(prefix="nearmiss-inputs-") as tmp:
            path = os.path.join(tmp, "in.txt")
            with open(path, "w", encoding="utf-8", errors="surrogateescape") as f:
                f.write(text)
            p = subprocess.run([binary, "--headless", "--scene", "4", "--frames", "70", "--input", path,
                                "--prefs", os.path.join(tmp, "p.db")], capture_output=True, text=True,
                               errors="replace")
        err_lines = [l for l in p.stderr.splitlines() if l.strip()]
        if any(m in p.stderr for m in SANITIZER_MARKS):
            return "file %d: sanitizer report" % n
        if bad:
            if p.returncode != 2 or len(err_lines) != 1:
                return "file %d (malformed): exit %d, %d stderr lines: %r" % (n, p.returncode, len(err_lines), p.stderr[:200])
            if len(err_lines[0]) > 400:
                return "file %d: error line of %d characters" % (n, len(err_lines[0]))
        elif p.returncode != 0:
            return "file %d (well-formed): exit %d: %s" % (n, p.returncode, p.stderr[:200])
        return None

    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        faults = [f for f in pool.map(one, range(files)) if f]
    print("inputs: %d fuzzed input files (%d malformed), %d faults" % (files, files - (files + 3) // 4, len(faults)))
    for f in faults[:10]:
        print("  " + f)
    return not faults


def integrity(path):
    db = sqlite3.connect(path)
    try:
        return db.execute("PRAGMA integrity_check").fetchone()[0]
    finally:
        db.close()


def run_kills(binary, rounds):
    lost = damaged = acknowledged = 0
    rng = random.Random(7)
    for r in range(rounds):
        with tempfile.TemporaryDirectory(prefix="nearmiss-kills-") as tmp:
            save = os.path.join(tmp, "p.db")
            new_save(binary, save)
            if r % 2 == 0:
                # A write storm: each `prefs set` prints its key once the write returned.
                script = ('i=0; while :; do "$0" prefs --prefs "$1" set "k$i" int "$i" >/dev/null && '
                          'echo "$i"; i=$((i+1)); done')
                p = subprocess.Popen(["bash", "-c", script, binary, save], stdout=subprocess.PIPE,
                                     text=True, start_new_session=True)
                time.sleep(rng.uniform(0.2, 1.0))
                os.killpg(p.pid, signal.SIGKILL)
                out, _ = p.communicate()
                acked = [int(x) for x in out.split()]
                acknowledged += len(acked)
            else:
                # A game run, killed wherever it is: the splash's and menu's writes, the run's.
                scene = rng.randrange(9)
                p = subprocess.Popen([binary, "--headless", "--scene", str(scene), "--seconds", "30",
                                      "--prefs", save], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                     start_new_session=True)
                time.sleep(rng.uniform(0.05, 0.5))
                os.killpg(p.pid, signal.SIGKILL)
                p.wait()
                acked = []
            listing = subprocess.run([binary, "prefs", "--prefs", save, "list"], capture_output=True, text=True,
                                     errors="replace")
            if listing.returncode != 0 or integrity(save) != "ok":
                damaged += 1
                continue
            have = {}
            for line in listing.stdout.splitlines():
                parts = line.split(None, 2)
                if len(parts) == 3:
                    have[parts[0]] = parts[2]
            lost += sum(1 for i in acked if have.get("k%d" % i) != str(i))
    print("kills: %d SIGKILL rounds (%d write storms with %d acknowledged writes, %d game runs), "
          "%d lost, %d integrity failures" % (rounds, (rounds + 1) // 2, acknowledged, rounds // 2, lost, damaged))
    return lost == 0 and damaged == 0


def read_text(rel):
    return open(os.path.join(ROOT, rel), encoding="utf-8").read()


class Prices:
    """What the game charges and pays, read from its own sources and a fresh menu's report."""

    def __init__(self, binary):
        order = re.search(r"enum ColourPosition \{([^}]*)\}", read_text("game/save/save_formats.h")).group(1)
        positions = [p.strip() for p in order.split(",")]
        self.colours = [0] * len(positions)
        for name, price in re.findall(r"paidColour\(save::(\w+), (\d+)", read_text("game/menu/UIManagerMenu_paint.cpp")):
            self.colours[positions.index(name)] = int(price)
        prizes = re.findall(r"\{(\d+), (false|true)\}", read_text("scenes/menu_panel_values.h"))
        self.prizes = {int(m) for m, offer in prizes}
        self.pack = int(re.search(r'\{"50\.000gold", ProductKind::Consumable, (\d+)', read_text("game/services/InAppStore.cpp")).group(1))
        with tempfile.TemporaryDirectory(prefix="nearmiss-prices-") as tmp:
            report = os.path.join(tmp, "r.json")
            subprocess.run([binary, "--headless", "--scene", "2", "--frames", "2", "--prefs", os.path.join(tmp, "p.db"),
                            "--report", report], check=True, capture_output=True)
            comps = json.load(open(report, encoding="utf-8"))["components"]
        self.cars = comps["UIManagerMenu"]["arabafiyatlari"]
        self.base_stats = comps["menudatabase"]["kayitlidegerlerlong"]

    def value(self, prefs):
        """Money plus what everything owned cost."""
        total = int(prefs.get("money", "0"))
        owned = prefs.get("hangiarabalaracik", "")
        total += sum(self.cars[c] for c in range(1, min(len(owned), len(self.cars))) if owned[c] == "1")
        for car in range(1, 19):
            bought = prefs.get("aracrenkleri%d" % car, "")
            total += sum(price for p, price in enumerate(self.colours) if p < len(bought) and bought[p] == "1")
        stats = prefs.get("kayitlidegerler", self.base_stats)
        for i in range(0, min(len(stats), len(self.base_stats)), 2):
            base, now = int(self.base_stats[i:i + 2]), int(stats[i:i + 2])
            total += sum(v * 100 // 3 for v in range(base, now, 3))
        return total


GARAGE_TAPS = ["sagClicked", "buybutton", "renkbutton", "kirmizirenk", "siyahrenk", "mavirenk", "sarirenk",
               "yesilrenk", "motorbutton", "powerbutton", "handlingbutton", "brakebutton", "buybutton", "solClicked"]


def purchase_script(rng):
    """Launch, the intro touched away, garage purchases, two money packs, then a spin."""
    lines = ["4.5 touch down 1 640 600", "4.6 touch up 1 640 600", "5.0 tap garagebutton"]
    t = 5.3
    for _ in range(20):
        lines.append("%.2f tap %s" % (t, rng.choice(GARAGE_TAPS)))
        t += 0.2
    lines += ["9.6 tap backbutton", "9.9 tap backbutton", "10.2 tap backbutton", "10.5 tap inappbutton", "11.0 tap inapp2", "13.0 tap inappbutton", "13.5 tap inapp2",
              "16.0 tap gunlukgiris", "17.0 tap zarbutton"]
    return "\n".join(lines) + "\n"


def prefs_of(binary, save):
    listing = subprocess.run([binary, "prefs", "--prefs", save, "list"], capture_output=True, text=True, errors="replace")
    if listing.returncode != 0:
        return None
    have = {}
    for line in listing.stdout.splitlines():
        parts = line.split("\t", 2)
        if len(parts) == 3:
            have[parts[0]] = parts[2]
    return have


def run_purchases(binary, rounds):
    prices = Prices(binary)
    rng = random.Random(28)
    game = ["--headless", "--clock", "2026-12-23T12:00:00", "--store", "approve", "--ads", "ready"]
    faults, granted, spins, spent = [], 0, 0, 0
    wall = None
    for r in range(rounds):
        with tempfile.TemporaryDirectory(prefix="nearmiss-purchases-") as tmp:
            save, script = os.path.join(tmp, "p.db"), os.path.join(tmp, "in.txt")
            new_save(binary, save)
            write_rows(save, {"money": ("int", 300000), "kacinciharitaacik": ("int", 40),
                              "eskisistemsaati": ("string", "03:30:00"), "eskisistemtarihi": ("string", "12/23/2026")})
            with open(script, "w", encoding="utf-8") as f:
                f.write(purchase_script(rng))
            before = prices.value(prefs_of(binary, save))
            cmd = [binary] + game + ["--scene", "0", "--seconds", "34", "--prefs", save, "--input", script]
            if wall is None:  # the first round runs whole: how long a round takes here
                started = time.time()
                subprocess.run(cmd, capture_output=True)
                wall = time.time() - started
            else:
                p = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
                time.sleep(rng.uniform(0.0, wall * 1.1))
                os.killpg(p.pid, signal.SIGKILL)
                p.wait()
            # The next launch: the store delivers what it did not hear completed, the menu pays a
            # cut-off spin.
            relaunch = subprocess.run([binary] + game + ["--scene", "0", "--seconds", "4.5", "--prefs", save],
                                      capture_output=True, text=True, errors="replace")
            have = prefs_of(binary, save)
            if relaunch.returncode != 0 or have is None or integrity(save) != "ok":
                faults.append("round %d: the save does not open after the kill: %s" % (r, relaunch.stderr.strip()[-200:]))
                continue
            grants = sum(1 for k in have if k.startswith("inappgranted."))
            spun = int(have.get("kacwheelfortune", "0"))
            change = prices.value(have) - before - grants * prices.pack
            granted += grants
            spins += spun
            spent += int(have.get("money", "0")) < 300000 + grants * prices.pack
            if have.get("wheelfortuneodul", "0") != "0":
                faults.append("round %d: a spin's prize is left unpaid" % r)
            if spun > 1 or (spun == 0 and change != 0) or (spun == 1 and change not in prices.prizes):
                faults.append("round %d: value changed by %d with %d grants and %d spins" % (r, change, grants, spun))
    print("purchases: %d kill rounds during purchases (%d in-app grants, %d spins, %d rounds with spending), %d faults"
          % (rounds, granted, spins, spent, len(faults)))
    for f in faults[:10]:
        print("  " + f)
    return not faults


def run_opens(binary, rounds, processes):
    failures = 0
    first = ""
    for _ in range(rounds):
        with tempfile.TemporaryDirectory(prefix="nearmiss-opens-") as tmp:
            save = os.path.join(tmp, "p.db")
            procs = [subprocess.Popen([binary, "prefs", "--prefs", save, "set", "p%d" % k, "int", str(k)],
                                      stderr=subprocess.PIPE, text=True) for k in range(processes)]
            for p in procs:
                _, err = p.communicate()
                if p.returncode != 0:
                    failures += 1
                    first = first or err.strip()
    print("opens: %d rounds of %d processes opening one new save, %d failures %s" % (rounds, processes, failures, first))
    return failures == 0


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--binary", default=os.path.join(ROOT, "build/nearmiss"))
    ap.add_argument("--parts", default="saves,inputs,kills,opens,purchases")
    ap.add_argument("--save-rounds", type=int, default=12, help="hostile saves per scene")
    ap.add_argument("--seconds", type=float, default=4, help="game seconds of each hostile-save run")
    ap.add_argument("--input-files", type=int, default=3000)
    ap.add_argument("--kill-rounds", type=int, default=200)
    ap.add_argument("--open-rounds", type=int, default=100)
    ap.add_argument("--purchase-rounds", type=int, default=200)
    ap.add_argument("--jobs", type=int, default=2)
    a = ap.parse_args()
    binary = os.path.abspath(a.binary)
    ok = True
    started = time.time()
    for part in a.parts.split(","):
        if part == "saves":
            ok &= run_saves(binary, a.save_rounds, a.seconds, a.jobs)
        elif part == "inputs":
            ok &= run_inputs(binary, a.input_files, a.jobs)
        elif part == "kills":
            ok &= run_kills(binary, a.kill_rounds)
        elif part == "opens":
            ok &= run_opens(binary, a.open_rounds, 4)
        elif part == "purchases":
            ok &= run_purchases(binary, a.purchase_rounds)
        else:
            sys.exit("unknown part " + part)
    print("reliability: %s in %.0f s" % ("passed" if ok else "FAILED", time.time() - started))
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
