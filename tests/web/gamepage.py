"""The game's page as the browser tests and bench/web see it: its state through
`window.nearmiss.report()` (the same JSON as `--report`), its on-screen elements where the
game's own layout puts them, and real touches, keys and tilt sent through DevTools."""
import json
import time

import devtools

SPLASH_SCENE, MENU_LOADING_SCENE, MENU_SCENE, LEVEL_LOADING_SCENE = 0, 1, 2, 8
FIRST_LEVEL_SCENE = 3

# Records performance.now() at the end of the first animation frame in which the game reports
# the given scene; installed before the page's own scripts run. The game's frame callback was
# queued before this one in the same animation frame once the game runs, so the time is taken
# just after that frame was drawn.
FIRST_FRAME_WATCH = """(() => {
  const wanted = %d;
  window.__nmFirstFrame = 0;
  const watch = () => requestAnimationFrame(() => {
    const n = window.nearmiss;
    if (n && n.ready && n.scene() === wanted) { window.__nmFirstFrame = performance.now(); return; }
    watch();
  });
  watch();
})();"""

KEYS = {"ArrowUp": 38, "ArrowDown": 40, "ArrowLeft": 37, "ArrowRight": 39, "Space": 32, "Escape": 27}


def watch_first_frame(page, scene):
    page.call("Page.addScriptToEvaluateOnNewDocument", {"source": FIRST_FRAME_WATCH % scene})


class Game:
    """The game running in a page."""

    def __init__(self, page):
        self.page = page

    def report(self):
        return json.loads(self.page.evaluate("window.nearmiss.reportText()"))

    def component(self, name):
        return self.report()["components"].get(name)

    def ready(self, timeout=60):
        self.page.wait_for("window.nearmiss && window.nearmiss.ready === true", timeout,
                           "the game to draw its first frame")

    def scene(self):
        return self.page.evaluate("window.nearmiss ? window.nearmiss.scene() : -1")

    def wait_scene(self, scene, timeout=60):
        self.page.wait_for("window.nearmiss && window.nearmiss.ready && window.nearmiss.scene() === %d"
                           % scene, timeout, "scene %d" % scene)

    def clock(self):
        """(page milliseconds, the game's frame count) read in one script call."""
        t, frame = self.page.evaluate("[performance.now(), window.nearmiss.frames()]")
        return t, frame

    def wait_until(self, test, timeout, what, interval=0.1):
        """Polls test(report) until truthy; returns that value."""
        deadline = time.monotonic() + timeout
        last = None
        while time.monotonic() < deadline:
            last = self.report()
            value = test(last)
            if value:
                return value
            time.sleep(interval)
        raise devtools.DevToolsError("timed out after %g s waiting for %s; last report: scene %s frame %s"
                                     % (timeout, what, last and last.get("scene"), last and last.get("frame")))

    # --- the layout -----------------------------------------------------------------------------
    # The game's own lookup of an element by name (engine/app/backend/web_elements.cpp, the one an
    # input file's `tap NAME` uses), in the game's screen units: SDL's window in the page is the
    # canvas's box in CSS pixels (the canvas itself holds devicePixelRatio times as many).
    CENTRE = """((name) => {
      const t = Module.ccall('nm_element_center', 'string', ['string'], [name]);
      if (!t) return null;
      const [x, y] = t.split(' ').map(Number), box = Module.canvas.getBoundingClientRect();
      return [box.left + x, box.top + y];
    })(%s)"""

    def find(self, name):
        """The named element's centre in CSS pixels while it is on screen, else None."""
        return self.page.evaluate(self.CENTRE % json.dumps(name))

    def centre(self, name):
        point = self.find(name)
        if not point:
            raise devtools.DevToolsError("no element %r on screen (scene %s)" % (name, self.scene()))
        return point

    def settled(self, name, timeout=30):
        """Waits until the element is on screen and has stopped moving (panels slide in), and
        returns its centre."""
        deadline = time.monotonic() + timeout
        last = None
        while time.monotonic() < deadline:
            point = self.find(name)
            if point and point == last:
                return point
            last = point
            self.page.next_frames(3)
        raise devtools.DevToolsError("%s did not come to rest on screen within %g s (last %s)"
                                     % (name, timeout, last))

    def tap_settled(self, name):
        self.settled(name)
        self.tap(name)

    # --- the menu's way in ------------------------------------------------------------------------
    def past_intro(self, timeout=60):
        """From the menu's start: waits for its "touch to start", touches the middle of the page
        (the intro takes a touch anywhere) and waits for the main panel to come to rest."""
        self.wait_scene(MENU_SCENE, timeout)
        self.settled("touchtostart")
        width, height = self.page.size
        self.page.tap(width / 2, height * 0.55)
        return self.settled("garagebutton")

    def to_garage(self, timeout=60):
        """From the menu's start into the garage, once its car arrows have come to rest."""
        self.past_intro(timeout)
        self.tap_settled("garagebutton")
        self.settled("solClicked")

    def tap(self, name):
        x, y = self.centre(name)
        self.page.tap(x, y)

    def press(self, name):
        """A finger down on the element, left there; returns the finger for release()."""
        x, y = self.centre(name)
        return self.page.touch_down(x, y)

    def release(self, finger):
        self.page.touch_up(finger)

    # --- keys -----------------------------------------------------------------------------------
    def key(self, name, down):
        code = KEYS[name]
        self.page.call("Input.dispatchKeyEvent", {
            "type": "rawKeyDown" if down else "keyUp", "key": name if name != "Space" else " ",
            "code": name, "windowsVirtualKeyCode": code, "nativeVirtualKeyCode": code})

    def hold_gas(self):
        self.key("ArrowUp", True)
