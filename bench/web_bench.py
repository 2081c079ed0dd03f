#!/usr/bin/python3
"""The web build measured in headless Chromium (run through bench/web):

  download   the served files (wasm, data, js), raw and gzip-compressed (level 6, as a web
             server sends them), and their total
  menu       time from navigation to the menu's first frame, in a fresh browser each round (a
             first visit: no HTTP cache, no service worker), the server on this machine
  level      a level's frames per second at 1280x720 with the gas held, over a window of
             seconds after it has settled, beside the reference scene
             (../shared/tools/reference_scene.cpp compiled for the web) in the same browser
             and rounds: their ratio is the figure that holds from one machine to another

Every figure is taken in interleaved rounds (game, reference, game, ...) at full speed and
under 4x CPU throttling (a slow phone), and the medians are reported.
"""
import argparse
import gzip
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))
import devtools  # noqa: E402
import gamepage  # noqa: E402

REFERENCE_PAGE = """<!doctype html>
<html><head><meta charset="utf-8"><title>reference</title>
<style>html, body { margin: 0; background: #000; } canvas { display: block; }</style></head>
<body><canvas id="canvas" width="1280" height="720"></canvas>
<script>
var Module = {canvas: document.getElementById("canvas"), arguments: [new URLSearchParams(location.search).get("frames") || "600"],
              print: function (t) { console.log(t); }, printErr: function (t) { console.error(t); }};
</script><script src="reference_scene.js"></script></body></html>
"""


def download_sizes(build):
    """[(file, raw bytes, gzip bytes)] of the wasm, data and js files of the build."""
    rows = []
    for name in sorted(os.listdir(build)):
        if os.path.splitext(name)[1] in (".wasm", ".data", ".js"):
            with open(os.path.join(build, name), "rb") as f:
                data = f.read()
            rows.append((name, len(data), len(gzip.compress(data, 6))))
    return rows


def build_reference(source, prefix, out):
    if not os.path.isfile(os.path.join(prefix, "lib", "libSDL2.a")):
        sys.exit("bench/web: no SDL2 built for the web under %s (scripts/web-deps builds it)" % prefix)
    env = dict(os.environ, NODE_PATH="/usr/share/nodejs")
    subprocess.run(["emcc", "-O2", source, "-I", os.path.join(prefix, "include"),
                    os.path.join(prefix, "lib", "libSDL2.a"), "-sMAX_WEBGL_VERSION=2",
                    "-sMIN_WEBGL_VERSION=2", "-o", os.path.join(out, "reference_scene.js")],
                   check=True, env=env)
    with open(os.path.join(out, "index.html"), "w") as f:
        f.write(REFERENCE_PAGE)


def reference_fps(site, throttle, frames):
    with devtools.Browser() as browser:
        page = browser.new_page(1280, 720, touch=False)
        page.throttle(throttle)
        page.goto(site.url("index.html?frames=%d" % frames))
        title = page.wait_for("document.title.startsWith('fps ') && document.title", 120 * throttle,
                              "the reference scene to finish its frames")
        return float(title.split()[1])


def menu_first_frame(site, throttle):
    """Seconds from navigation start to the first frame the menu drew, in a fresh browser."""
    with devtools.Browser() as browser:
        page = browser.new_page(1280, 720)
        page.throttle(throttle)
        gamepage.watch_first_frame(page, gamepage.MENU_SCENE)
        page.goto(site.url("index.html?scene=%d" % gamepage.MENU_SCENE), timeout=60 * throttle)
        ms = page.wait_for("window.__nmFirstFrame", 60 * throttle, "the menu's first frame")
        return ms / 1000.0


def level_fps(site, throttle, scene, settle, window):
    """Frames per second of a level with the gas held: frames counted over `window` seconds
    after `settle` seconds of driving."""
    with devtools.Browser() as browser:
        page = browser.new_page(1280, 720)
        page.throttle(throttle)
        page.goto(site.url("index.html?scene=%d&seed=3" % scene), timeout=60 * throttle)
        game = gamepage.Game(page)
        game.wait_scene(scene, 60 * throttle)
        game.hold_gas()
        time.sleep(settle)
        t0, f0 = game.clock()
        time.sleep(window)
        t1, f1 = game.clock()
        return (f1 - f0) / ((t1 - t0) / 1000.0)


def table(rows, header):
    print(("%-10s" + " %10s" * (len(header) - 1)) % tuple(header))
    for row in rows:
        print(("%-10s" + " %10.2f" * (len(row) - 1)) % tuple(row))


def main():
    parser = argparse.ArgumentParser(description="the web build measured in headless Chromium")
    parser.add_argument("--build", default=os.path.join(ROOT, "build-web"))
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--scene", type=int, default=4, help="the level measured (default 4)")
    parser.add_argument("--frames", type=int, default=600, help="the reference scene's frames a run")
    parser.add_argument("--seconds", type=float, default=8, help="the level's counted window")
    parser.add_argument("--reference", default=os.environ.get(
        "NEARMISS_REFERENCE_SCENE", os.path.join(ROOT, "..", "shared", "tools", "reference_scene.cpp")))
    parser.add_argument("--prefix", default=os.environ.get("NEARMISS_WEB_PREFIX"))
    parser.add_argument("--reference-only", action="store_true", help="no game build: the reference alone")
    args = parser.parse_args()
    if not os.path.isfile(args.reference):
        sys.exit("bench/web: no reference scene at %s (set NEARMISS_REFERENCE_SCENE)" % args.reference)
    game = not args.reference_only
    if game and not os.path.isfile(os.path.join(args.build, "index.html")):
        sys.exit("bench/web: no web build at %s (scripts/play --web or scripts/test builds it)" % args.build)

    tmp = tempfile.mkdtemp(prefix="nearmiss-benchweb-")
    try:
        build_reference(args.reference, args.prefix, tmp)
        if game:
            rows = download_sizes(args.build)
            print("download (%s)" % os.path.relpath(args.build))
            print("%-24s %12s %12s" % ("file", "raw bytes", "gzip bytes"))
            for name, raw, gz in rows:
                print("%-24s %12d %12d" % (name, raw, gz))
            print("%-24s %12d %12d  (%.2f MB gzip)" % ("total", sum(r[1] for r in rows),
                                                      sum(r[2] for r in rows), sum(r[2] for r in rows) / 1e6))
        with devtools.StaticServer(tmp) as ref_site, devtools.StaticServer(args.build if game else tmp) as site:
            for throttle in (1, 4):
                rows = []
                for r in range(1, args.rounds + 1):
                    menu = menu_first_frame(site, throttle) if game else float("nan")
                    fps = level_fps(site, throttle, args.scene, 3, args.seconds) if game else float("nan")
                    ref = reference_fps(ref_site, throttle, args.frames // throttle)
                    rows.append(["round %d" % r, menu, fps, ref, fps / ref])
                    print(("round %d at %dx CPU: menu %.2f s, level %.1f fps, reference %.1f fps")
                          % (r, throttle, menu, fps, ref), flush=True)
                med = ["median"] + [statistics.median(row[i] for row in rows) for i in range(1, 5)]
                print("\n%dx CPU throttling, scene %d at 1280x720, %d rounds" % (throttle, args.scene, args.rounds))
                table(rows + [med], ["", "menu_s", "level_fps", "ref_fps", "ratio"])
                print()
    finally:
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    main()
