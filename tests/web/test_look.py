"""The page looks like the desktop game: web frames beside the native frames of the same scenes
and seed, within a small tolerance; and a bad URL parameter is shown as the same one-line error
the command line prints, instead of a blank page."""
import os
import subprocess
import unittest

import devtools
import gamepage
import pictures
import webcase
from gamepage import Game


def native_screenshot(tmp, name, scene, seconds, inputs=""):
    """The native game's frame of a scene (seed 1, no ads, no sign-in) after timed input lines."""
    path = os.path.join(tmp, "native-%s.png" % name)
    script = os.path.join(tmp, "native-%s.txt" % name)
    with open(script, "w") as f:
        f.write(inputs)
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen")
    subprocess.run([webcase.native_binary(), "--scene", str(scene), "--seed", "1", "--ads", "none",
                    "--signin", "no", "--seconds", str(seconds), "--size", "1280x720", "--input", script,
                    "--prefs", os.path.join(tmp, "native-%s.db" % name), "--screenshot", path],
                   env=env, check=True, capture_output=True)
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
    """Two steady screens: the splash (the UI painter, type and shapes) and the garage (the 3D
    renderer: the lit car on its turntable, under the menu's panels)."""

    def web_splash(self, game):
        game.settled("logo")

    def web_garage(self, game):
        game.to_garage()

    CASES = [("splash", gamepage.SPLASH_SCENE, web_splash, 1, ""),
             ("garage", gamepage.MENU_SCENE, web_garage, 4,
              "0.6 touch down 1 640 400\n0.65 touch up 1 640 400\n1.5 tap garagebutton\n")]

    def test_steady_screens_match_the_native_frames(self):
        if not os.path.isfile(webcase.native_binary()):
            self.fail("no native game at %s to compare with" % webcase.native_binary())
        for name, scene, reach, seconds, inputs in self.CASES:
            with self.subTest(screen=name):
                # A browser of its own for each screen: a page of the screen before would run on
                # beside this one and could write its save (its own menu start) into the profile
                # this page loads, where the native game starts from a fresh save.
                self.browser.close()
                self.browser = devtools.Browser()
                self.addCleanup(self.browser.close)
                page = self.open("scene=%d&seed=1&ads=none&signin=no" % scene)
                game = Game(page)
                game.ready()
                reach(self, game)
                page.next_frames(30)
                web = page.screenshot(os.path.join(self.tmp, "web-%s.png" % name))
                native = native_screenshot(self.tmp, name, scene, seconds, inputs)
                diff = pictures.compare(page, web, native)
                self.assertEqual((diff["width"], diff["height"]), (1280, 720))
                # Two GL implementations rasterise edges and text a little differently; the
                # picture (colours, light, layout, type) must not differ.
                self.assertLess(diff["over"], 0.01, diff)
                self.assertLess(diff["mean"], 2.0, diff)


class BadParameter(webcase.BrowserCase):
    CASES = [("scene=99", ["--scene", "99"]), ("seed=abc", ["--seed", "abc"]),
             ("ads=maybe", ["--ads", "maybe"]), ("signin=perhaps", ["--signin", "perhaps"]),
             # The native game takes it; the page refuses it, since a run that looped over its
             # own frames would hold the page until it ended.
             ("headless&scene=4", "--headless is for the command line: in a web page the game always draws into the page")]

    def test_a_bad_value_shows_the_command_lines_one_line_error(self):
        page = self.browser.new_page(1280, 720)
        for query, options in self.CASES:
            with self.subTest(query=query):
                expected = options if isinstance(options, str) else native_error(*options)
                page.goto(self.server.url("index.html?" + query))
                shown = page.wait_for("(() => { const e = document.getElementById('line');"
                                      " return e && getComputedStyle(e).display !== 'none' && e.textContent.trim(); })()",
                                      20, "the error line for %s" % query)
                self.assertIn(expected, shown)
                self.assertEqual(len(shown.strip().splitlines()), 1, shown)


if __name__ == "__main__":
    unittest.main()
