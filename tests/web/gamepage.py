"""The game's page as the browser tests and bench/web see it: its state through
`window.nearmiss.report()` (the same JSON as `--report`), its on-screen elements where the
game's own layout puts them, and real touches, keys and tilt sent through DevTools."""
import json
import time

import devtools

SPLASH_SCENE, MENU_LOADING_SCENE, MENU_SCENE, LEVEL_LOADING_SCENE = 0, 1, 2, 8
FIRST_LEVEL_SCENE = 3

# Records performance.now() at the end of the first animation frame in which the game reports
# the given scene, before the page's own scripts run.
FIRST_FRAME_WATCH = """(() => {
  const wanted = %d;
  window.__nmFirstFrame = 0;
  const scene = () => {
    const n = window.nearmiss;
    if (!n) return -1;
    if (typeof n.scene === 'number') return n.scene;
    if (typeof n.scene === 'function') return n.scene();
    return -1;
  };
  const watch = () => requestAnimationFrame(() => {
    if (scene() === wanted) { window.__nmFirstFrame = performance.now(); return; }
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
        value = self.page.evaluate("(() => { const r = window.nearmiss.report();"
                                   " return typeof r === 'string' ? r : JSON.stringify(r); })()")
        return json.loads(value)

    def component(self, name):
        return self.report()["components"].get(name)

    def ready(self, timeout=60):
        self.page.wait_for("window.nearmiss && window.nearmiss.ready === true", timeout,
                           "the game to draw its first frame")

    def scene(self):
        return self.page.evaluate("(() => { const n = window.nearmiss; if (!n) return -1;"
                                  " return typeof n.scene === 'number' ? n.scene :"
                                  " JSON.parse(n.report()).scene; })()")

    def wait_scene(self, scene, timeout=60):
        self.page.wait_for("window.nearmiss && window.nearmiss.ready && (typeof window.nearmiss.scene"
                           " === 'number' ? window.nearmiss.scene : JSON.parse(window.nearmiss.report())"
                           ".scene) === %d" % scene, timeout, "scene %d" % scene)

    def clock(self):
        """(page milliseconds, the game's frame count) read in one script call."""
        t, frame = self.page.evaluate("(() => { const r = window.nearmiss.report();"
                                      " const j = typeof r === 'string' ? JSON.parse(r) : r;"
                                      " return [performance.now(), j.frame]; })()")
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
    def rect(self, name):
        """The named element's screen rectangle in CSS pixels, from the game's own layout."""
        r = self.page.evaluate("window.nearmiss.rect(%s)" % json.dumps(name))
        if not r:
            raise devtools.DevToolsError("no element %r on screen" % name)
        return r

    def settled(self, name, timeout=10):
        """Waits until the element is on screen and has stopped moving (panels slide in), and
        returns its rectangle."""
        deadline = time.monotonic() + timeout
        last = None
        while time.monotonic() < deadline:
            rect = self.page.evaluate("window.nearmiss.rect(%s)" % json.dumps(name))
            if rect and rect == last:
                return rect
            last = rect
            self.page.next_frames(3)
        raise devtools.DevToolsError("%s did not come to rest on screen within %g s (last %s)"
                                     % (name, timeout, last))

    def tap_settled(self, name):
        self.settled(name)
        self.tap(name)

    def centre(self, name):
        r = self.rect(name)
        return r["x"] + r["w"] / 2, r["y"] + r["h"] / 2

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
