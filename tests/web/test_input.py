"""Input a phone or a pad gives the page: the garage's turn drag by real DevTools touches, and a
gamepad read through the browser's Gamepad API, mapped as the desktop build maps it."""
import webcase
from gamepage import Game

CITY_ONE_LEVEL = 4
DEGREES_PER_SCREEN = 400  # a drag across the whole width turns the garage's camera rig this far

# A standard-mapping pad the page's navigator.getGamepads() reports, installed before the page's
# scripts run. `window.testPad.connect()` plugs it in as a browser does (after its first button
# press: the pad appears in getGamepads() and `gamepadconnected` fires); press/axis change it.
FAKE_PAD = """(() => {
  const pad = {id: 'Test Pad (STANDARD GAMEPAD)', index: 0, connected: true, mapping: 'standard',
               timestamp: 1, axes: [0, 0, 0, 0],
               buttons: Array.from({length: 17}, () => ({pressed: false, touched: false, value: 0}))};
  let plugged = false;
  Object.defineProperty(navigator, 'getGamepads', {configurable: true,
                                                   value: () => plugged ? [pad, null, null, null] : [null, null, null, null]});
  window.testPad = {
    connect() {
      plugged = true;
      const e = new Event('gamepadconnected');
      Object.defineProperty(e, 'gamepad', {value: pad});
      window.dispatchEvent(e);
      return true;
    },
    press(i, down) { pad.buttons[i] = {pressed: down, touched: down, value: down ? 1 : 0}; pad.timestamp++; return true; },
    axis(i, v) { pad.axes[i] = v; pad.timestamp++; return true; },
  };
  if (%s) window.testPad.connect();
})();"""

PAD_A, PAD_B, PAD_START, PAD_LEFT = 0, 1, 9, 14  # the standard mapping's buttons
STICK_X = 0


def yaw_difference(a, b):
    """a - b in degrees, in (-180, 180]."""
    d = (a - b) % 360
    return d - 360 if d > 180 else d


class GarageDrag(webcase.BrowserCase):
    def rig(self, game):
        return game.component("kameratakipc")

    def yaw_now(self, page, game, x, y):
        """The rig's yaw (whole degrees) as a new touch finds it: the touch's start records it."""
        finger = page.touch_down(x, y)
        page.next_frames(3)
        rig = self.rig(game)
        page.touch_up(finger)
        page.next_frames(3)
        self.assertFalse(rig["guiyebasildimi"], "the touch began on the car, not on a control")
        return rig["kamerailkx"]

    def test_a_finger_dragged_across_the_car_turns_it(self):
        page = self.open("seed=1&ads=none&signin=no")
        game = Game(page)
        game.to_garage()
        width = page.size[0]
        cx, cy = width / 2, page.size[1] * 0.55  # the car on its turntable
        start = self.yaw_now(page, game, cx, cy)
        # (start x, end x) of each drag as fractions of the width; right turns the rig up.
        for x0, x1 in ((0.40, 0.65), (0.70, 0.45), (0.30, 0.40)):
            with self.subTest(drag=(x0, x1)):
                before = self.yaw_now(page, game, cx, cy)
                page.drag(width * x0, cy, width * x1, cy, steps=6)
                page.next_frames(3)
                after = self.yaw_now(page, game, cx, cy)
                turned = yaw_difference(after, before)
                self.assertAlmostEqual(turned, (x1 - x0) * DEGREES_PER_SCREEN, delta=2,
                                       msg="yaw %s -> %s" % (before, after))
        # The three drags add up: 100 - 100 + 40.
        self.assertAlmostEqual(yaw_difference(self.yaw_now(page, game, cx, cy), start), 40, delta=3)


class Gamepad(webcase.BrowserCase):
    def run_with_pad(self, plugged_before_start):
        page = self.browser.new_page(1280, 720)
        # SDL drops pad input while its window has no keyboard focus (as a desktop game in the
        # background does); the tab keeps its focus whatever other tabs open.
        page.call("Emulation.setFocusEmulationEnabled", {"enabled": True})
        page.call("Page.addScriptToEvaluateOnNewDocument",
                  {"source": FAKE_PAD % ("true" if plugged_before_start else "false")})
        page.goto(self.server.url("index.html?scene=%d&seed=3&ads=none&signin=no" % CITY_ONE_LEVEL))
        game = Game(page)
        game.wait_scene(CITY_ONE_LEVEL, 60)
        game.settled("oyungazui")
        if not plugged_before_start:
            page.evaluate("window.testPad.connect()")
        page.next_frames(3)  # plugged in or found at the start, the pad opens between frames
        return page, game

    def pad(self, page, call):
        page.evaluate("window.testPad.%s" % call)

    def held(self, game, name):
        return game.report()["components"][name]["pressing"]

    def lateral_with_stick(self, page, game, x, test):
        self.pad(page, "axis(%d, %r)" % (STICK_X, x))
        return game.wait_until(lambda r: test(r["components"]["velocitytest"]["yanalhiz"]) and
                               r["components"]["velocitytest"]["yanalhiz"], 30, "the car to move sideways")

    def drive_with_pad(self, plugged_before_start):
        page, game = self.run_with_pad(plugged_before_start)
        # A is the gas, B the brake, as the desktop binds them.
        self.pad(page, "press(%d, true)" % PAD_A)
        game.wait_until(lambda r: r["components"]["oyungazui"]["pressing"], 30, "A to hold the gas")
        game.wait_until(lambda r: r["components"]["velocitytest"]["speed"] > 40, 60, "A to speed the car up")
        self.pad(page, "press(%d, false)" % PAD_A)
        game.wait_until(lambda r: not r["components"]["oyungazui"]["pressing"], 30, "A let go")
        self.pad(page, "press(%d, true)" % PAD_B)
        game.wait_until(lambda r: r["components"]["oyunfrenui"]["pressing"], 30, "B to hold the brake")
        self.pad(page, "press(%d, false)" % PAD_B)

        # The left stick tilts (a new save steers by tilt): right steers right, left left.
        # Nothing held, the car creeps on, slow enough to stay clear of the traffic.
        # SDL takes a stick's first reported move as its resting point (its browser driver
        # reports none when the pad opens); a real stick's noise at rest gives it.
        self.pad(page, "axis(%d, 0.004)" % STICK_X)
        page.next_frames(3)
        self.assertGreater(self.lateral_with_stick(page, game, 0.9, lambda v: v > 1), 1)
        self.assertLess(self.lateral_with_stick(page, game, -0.9, lambda v: v < -1), -1)
        self.pad(page, "axis(%d, 0)" % STICK_X)
        # The D-pad's left tilts left too.
        self.lateral_with_stick(page, game, 0.9, lambda v: v > 1)
        self.pad(page, "axis(%d, 0)" % STICK_X)
        self.pad(page, "press(%d, true)" % PAD_LEFT)
        game.wait_until(lambda r: r["components"]["velocitytest"]["yanalhiz"] < -1, 30, "the D-pad to steer left")
        self.pad(page, "press(%d, false)" % PAD_LEFT)

        # Start pauses the run.
        self.pad(page, "press(%d, true)" % PAD_START)
        page.next_frames(3)
        self.pad(page, "press(%d, false)" % PAD_START)
        game.settled("pausecontiune")

    def test_a_pad_found_at_the_start_drives_as_on_the_desktop(self):
        self.drive_with_pad(plugged_before_start=True)

    def test_a_pad_plugged_in_during_a_run_drives_as_on_the_desktop(self):
        self.drive_with_pad(plugged_before_start=False)
