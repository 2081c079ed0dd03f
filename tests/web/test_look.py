"""The page looks like the desktop game: a web frame beside the native frame of the same scene
and seed, within a small tolerance; and a bad URL parameter is shown as the same one-line error
the command line prints, instead of a blank page."""
import os
import subprocess
import unittest

import gamepage
import pictures
import webcase
from gamepage import Game


def native_screenshot(tmp, scene, seed, frames=30):
    path = os.path.join(tmp, "native-%d.png" % scene)
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen")
    subprocess.run([webcase.native_binary(), "--scene", str(scene), "--seed", str(seed), "--frames",
                    str(frames), "--size", "1280x720", "--prefs", os.path.join(tmp, "native.db"),
                    "--screenshot", path], env=env, check=True, capture_output=True)
    with open(path, "rb") as f:
        return f.read()


def native_error(*options):
    """The one line the native game prints for bad options (without its program-name prefix)."""
    done = subprocess.run([webcase.native_binary(), "--headless", "--frames", "1"] + list(options),
                          capture_output=True, text=True)
    assert done.returncode == 2, "the native game accepted %s" % (options,)
    line = done.stderr.strip().splitlines()[-1]
    return line.split(": ", 1)[1] if line.startswith("nearmiss: ") else line


class Look(webcase.BrowserCase):
    def test_the_splash_matches_the_native_frame(self):
        if not os.path.isfile(webcase.native_binary()):
            self.fail("no native game at %s to compare with" % webcase.native_binary())
        page = self.open("scene=%d&seed=3" % gamepage.SPLASH_SCENE)
        game = Game(page)
        game.wait_scene(gamepage.SPLASH_SCENE, 30)
        page.next_frames(30)
        web = page.screenshot(os.path.join(self.tmp, "web-splash.png"))
        native = native_screenshot(self.tmp, gamepage.SPLASH_SCENE, 3)
        diff = pictures.compare(page, web, native)
        self.assertEqual((diff["width"], diff["height"]), (1280, 720))
        # Two GL implementations rasterise edges and text a little differently; the picture
        # (colours, layout, type) must not differ.
        self.assertLess(diff["over"], 0.01, diff)
        self.assertLess(diff["mean"], 2.0, diff)


class BadParameter(webcase.BrowserCase):
    CASES = [("scene=99", ["--scene", "99"]), ("seed=abc", ["--seed", "abc"]),
             ("ads=maybe", ["--ads", "maybe"]), ("signin=perhaps", ["--signin", "perhaps"])]

    def test_a_bad_value_shows_the_command_lines_one_line_error(self):
        page = self.browser.new_page(1280, 720)
        for query, options in self.CASES:
            with self.subTest(query=query):
                expected = native_error(*options)
                page.goto(self.server.url("index.html?" + query))
                shown = page.wait_for("(() => { const e = document.getElementById('line');"
                                      " return e && getComputedStyle(e).display !== 'none' && e.textContent.trim(); })()",
                                      20, "the error line for %s" % query)
                self.assertIn(expected, shown)
                self.assertEqual(len(shown.strip().splitlines()), 1, shown)


if __name__ == "__main__":
    unittest.main()
