#!/usr/bin/python3
"""Draws the web app's icons from the game's own logo: the native game renders its splash (the
logo's badge over the backdrop) with its own renderer, at the scale where the badge fills the
icon's safe circle, and headless Chromium cuts the square around the badge out of that frame.

    scripts/web-icons                     (builds build/nearmiss first; writes webapp/icons/)
    webapp/render_icons.py BINARY OUT_DIR
"""
import base64
import math
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import devtools  # noqa: E402

SIZES = (192, 512)
# The badge's size in the 1280x720 reference space (scenes/screen_kit.cpp).
BADGE_W, BADGE_H = 112, 88
# A maskable icon keeps what matters inside the circle of 80 % of its width.
SAFE_RADIUS = 0.4

# Finds the badge (the first rows of accent colour from the top, up to the first row without)
# and centres it on a size x size square of the backdrop.
CROP = """(async (png, size) => {
  const img = new Image();
  img.src = 'data:image/png;base64,' + png;
  await img.decode();
  const full = document.createElement('canvas');
  full.width = img.width; full.height = img.height;
  const fc = full.getContext('2d');
  fc.drawImage(img, 0, 0);
  const px = fc.getImageData(0, 0, img.width, img.height).data;
  const accent = (i) => px[i] > 220 && px[i + 1] > 130 && px[i + 1] < 200 && px[i + 2] < 60;
  let top = -1, bottom = -1, left = img.width, right = -1;
  for (let y = 0; y < img.height / 2; ++y) {
    let any = false;
    for (let x = 0; x < img.width; ++x)
      if (accent((y * img.width + x) * 4)) { any = true; left = Math.min(left, x); right = Math.max(right, x); }
    if (any && top < 0) top = y;
    if (!any && top >= 0) { bottom = y; break; }
  }
  if (top < 0 || bottom < 0) return {error: 'no badge in the upper half of the splash'};
  const cx = Math.round((left + right + 1) / 2), cy = Math.round((top + bottom) / 2);
  const out = document.createElement('canvas');
  out.width = size; out.height = size;
  // The icon's ground is the frame's own backdrop (its corner pixel); only the badge's box (and a
  // pixel of its soft edge) comes over, so the title's letters under it stay out.
  const oc = out.getContext('2d');
  oc.fillStyle = `rgb(${px[0]}, ${px[1]}, ${px[2]})`;
  oc.fillRect(0, 0, size, size);
  const bx = left - 2, by = top - 2, bw = right + 1 - left + 4, bh = bottom - top + 4;
  oc.drawImage(full, bx, by, bw, bh, bx - (cx - size / 2), by - (cy - size / 2), bw, bh);
  return {png: out.toDataURL('image/png').split(',')[1], badge: [right + 1 - left, bottom - top]};
})"""


def render_splash(binary, scale, path):
    width, height = round(1280 * scale), round(720 * scale)
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen")
    subprocess.run([binary, "--scene", "0", "--frames", "45", "--size", "%dx%d" % (width, height),
                    "--prefs", os.path.join(os.path.dirname(path), "prefs.db"), "--screenshot", path],
                   env=env, check=True, stdout=subprocess.DEVNULL)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: render_icons.py BINARY OUT_DIR")
    binary, out_dir = sys.argv[1], sys.argv[2]
    os.makedirs(out_dir, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp, devtools.Browser() as browser:
        page = browser.new_page(640, 480, touch=False)
        for size in SIZES:
            # The badge's half-diagonal reaches the safe circle.
            scale = SAFE_RADIUS * size / math.hypot(BADGE_W / 2, BADGE_H / 2)
            shot = os.path.join(tmp, "splash-%d.png" % size)
            render_splash(binary, scale, shot)
            with open(shot, "rb") as f:
                png = base64.b64encode(f.read()).decode()
            result = page.evaluate("%s(%r, %d)" % (CROP, png, size), await_promise=True, timeout=60)
            if "error" in result:
                sys.exit("render_icons: %s" % result["error"])
            target = os.path.join(out_dir, "icon-%d.png" % size)
            with open(target, "wb") as f:
                f.write(base64.b64decode(result["png"]))
            print("%s: badge %dx%d px at scale %.3f" % (target, result["badge"][0], result["badge"][1], scale))


if __name__ == "__main__":
    main()
