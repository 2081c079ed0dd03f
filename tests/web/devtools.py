"""Drives headless Chromium through the DevTools protocol, for the browser tests and bench/web.

Debian's chromium and python3-websocket only: nothing is downloaded. One browser process per
`Browser`, a fresh profile folder each time (removed on close), one websocket to the browser with
flattened sessions for its pages. Every wait polls a condition with a deadline and fails with a
message saying what it waited for and the page's last console lines; nothing sleeps blindly.

    with StaticServer("build-web") as site, Browser() as browser:
        page = browser.new_page(1280, 720)
        page.goto(site.url("index.html?scene=2"))
        page.wait_for("window.nearmiss && window.nearmiss.ready", 20, "the game to start")
        page.tap(640, 360)
"""
import base64
import collections
import functools
import http.server
import json
import os
import queue
import re
import shutil
import socketserver
import subprocess
import tempfile
import threading
import time

import websocket

CHROMIUM_NAMES = ("chromium", "chromium-browser", "google-chrome")


class DevToolsError(RuntimeError):
    """A failed DevTools call, a timed-out wait or a browser that would not start."""


def find_chromium():
    """The browser binary: NEARMISS_CHROMIUM if set, else the first of CHROMIUM_NAMES on PATH."""
    setting = os.environ.get("NEARMISS_CHROMIUM")
    if setting:
        path = shutil.which(setting)
        if not path:
            raise DevToolsError("NEARMISS_CHROMIUM=%s is not an executable" % setting)
        return path
    for name in CHROMIUM_NAMES:
        path = shutil.which(name)
        if path:
            return path
    raise DevToolsError("no chromium on PATH (apt-get install chromium, or set NEARMISS_CHROMIUM)")


def browser_flags(profile_dir):
    """Headless WebGL 2 through SwiftShader, uncapped frames, no background traffic."""
    flags = ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
             "--no-first-run", "--no-default-browser-check", "--disable-background-networking",
             "--disable-component-update", "--disable-sync", "--disable-gpu-vsync",
             "--disable-frame-rate-limit", "--mute-audio", "--autoplay-policy=user-gesture-required",
             "--disable-renderer-backgrounding", "--disable-background-timer-throttling",
             "--disable-backgrounding-occluded-windows",
             "--user-data-dir=" + profile_dir, "--remote-debugging-port=0", "about:blank"]
    # Chromium's sandbox cannot start as root; everywhere else it stays on.
    if os.geteuid() == 0:
        flags.insert(0, "--no-sandbox")
    return flags


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map)
    extensions_map.update({".wasm": "application/wasm", ".js": "text/javascript",
                           ".webmanifest": "application/manifest+json", ".data": "application/octet-stream",
                           ".json": "application/json", ".png": "image/png"})

    def end_headers(self):
        # Every load revalidates, so a test always sees the files on disk (the service worker
        # does the caching the game relies on, not the HTTP cache).
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def send_head(self):
        # Every answer is whole: Last-Modified has one-second resolution, so a build written in
        # the same second as the one before it would be answered 304 and look unchanged (the
        # service worker's update check then keeps the old build).
        del self.headers["If-Modified-Since"]
        return super().send_head()

    def log_message(self, fmt, *args):
        self.server.requests.append(self.path)


class _Server(socketserver.ThreadingTCPServer):
    allow_reuse_address = True  # a test may serve a new build on the address it just closed
    daemon_threads = True


class StaticServer:
    """Serves one folder on 127.0.0.1, at a free port unless one is given, until closed."""

    def __init__(self, root, port=0):
        if not os.path.isdir(root):
            raise DevToolsError("nothing to serve: %s is not a folder" % root)
        handler = functools.partial(_QuietHandler, directory=os.path.abspath(root))
        self.httpd = _Server(("127.0.0.1", port), handler)
        self.httpd.requests = []
        self.port = self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def url(self, path=""):
        return "http://127.0.0.1:%d/%s" % (self.port, path.lstrip("/"))

    @property
    def requests(self):
        """The paths asked for so far, in order."""
        return list(self.httpd.requests)

    def close(self):
        if self.httpd:
            self.httpd.shutdown()
            self.httpd.server_close()
            self.httpd = None

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


class _Connection:
    """One websocket to the browser: calls wait for their answer, events go to their session."""

    def __init__(self, ws_url):
        self.ws = websocket.create_connection(ws_url, timeout=None, suppress_origin=True)
        self.lock = threading.Lock()
        self.next_id = 0
        self.answers = {}
        self.events = collections.defaultdict(queue.Queue)
        self.closed = False
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        try:
            while True:
                message = json.loads(self.ws.recv())
                if "id" in message:
                    with self.lock:
                        slot = self.answers.get(message["id"])
                    if slot is not None:
                        slot.put(message)
                else:
                    self.events[message.get("sessionId")].put(message)
        except (websocket.WebSocketException, OSError, ValueError):
            self.closed = True
            with self.lock:
                for slot in self.answers.values():
                    slot.put({"error": {"message": "the browser closed the connection"}})

    def call(self, method, params=None, session=None, timeout=30):
        with self.lock:
            self.next_id += 1
            call_id = self.next_id
            slot = self.answers[call_id] = queue.Queue()
        message = {"id": call_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        if self.closed:
            raise DevToolsError("%s: the browser is gone" % method)
        self.ws.send(json.dumps(message))
        try:
            answer = slot.get(timeout=timeout)
        except queue.Empty:
            raise DevToolsError("%s: no answer within %g s" % (method, timeout)) from None
        finally:
            with self.lock:
                self.answers.pop(call_id, None)
        if "error" in answer:
            raise DevToolsError("%s: %s" % (method, answer["error"].get("message", answer["error"])))
        return answer.get("result", {})

    def close(self):
        try:
            self.ws.close()
        except (websocket.WebSocketException, OSError):
            pass


class Browser:
    """A headless Chromium with a fresh profile; `new_page` opens tabs in it."""

    def __init__(self, chromium=None, start_timeout=30):
        self.profile = tempfile.mkdtemp(prefix="nearmiss-chromium-")
        binary = chromium or find_chromium()
        self.log = collections.deque(maxlen=40)
        self.proc = subprocess.Popen([binary] + browser_flags(self.profile), stdin=subprocess.DEVNULL,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        ws_url = self._devtools_url(start_timeout)
        self.conn = _Connection(ws_url)
        self.pages = []

    def _devtools_url(self, timeout):
        found = queue.Queue()

        def scan():
            for line in self.proc.stderr:
                self.log.append(line.rstrip())
                match = re.search(r"DevTools listening on (ws://\S+)", line)
                if match:
                    found.put(match.group(1))
        threading.Thread(target=scan, daemon=True).start()
        try:
            return found.get(timeout=timeout)
        except queue.Empty:
            self.close()
            raise DevToolsError("chromium did not open its DevTools port within %g s:\n%s"
                                % (timeout, "\n".join(self.log))) from None

    def new_page(self, width=1280, height=720, scale=1, touch=True):
        """A new tab of width x height CSS pixels at `scale` device pixels each."""
        target = self.conn.call("Target.createTarget", {"url": "about:blank"})["targetId"]
        session = self.conn.call("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        page = Page(self, target, session)
        page.set_viewport(width, height, scale, touch)
        self.pages.append(page)
        return page

    def close(self):
        if getattr(self, "conn", None):
            try:
                self.conn.call("Browser.close", timeout=5)
            except DevToolsError:
                pass
            self.conn.close()
            self.conn = None  # closing twice (a test's own close, then its clean-up) is harmless
        if self.proc.poll() is None:
            try:
                self.proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


class Page:
    """One tab: navigation, script, real touch input, tilt, screenshots and throttling."""

    def __init__(self, browser, target, session):
        self.browser, self.target, self.session = browser, target, session
        self.console = collections.deque(maxlen=60)
        self.touch_ids = 0
        self.fingers = {}
        for domain in ("Page", "Runtime", "Network"):
            self.call(domain + ".enable")

    def call(self, method, params=None, timeout=30):
        return self.browser.conn.call(method, params, self.session, timeout)

    # --- events -----------------------------------------------------------------------------
    def _drain(self):
        events = self.browser.conn.events[self.session]
        drained = []
        while True:
            try:
                event = events.get_nowait()
            except queue.Empty:
                return drained
            self._note(event)
            drained.append(event)

    def _note(self, event):
        method, params = event.get("method"), event.get("params", {})
        if method == "Runtime.consoleAPICalled":
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in params.get("args", []))
            self.console.append("%s: %s" % (params.get("type"), text))
        elif method == "Runtime.exceptionThrown":
            details = params.get("exceptionDetails", {})
            text = details.get("exception", {}).get("description") or details.get("text")
            self.console.append("exception: %s" % text)

    def console_lines(self):
        """The page's recent console lines and uncaught exceptions, oldest first."""
        self._drain()
        return list(self.console)

    def _fail(self, what):
        lines = "\n  ".join(self.console_lines()[-15:]) or "(nothing)"
        return DevToolsError("%s\n  last console lines:\n  %s" % (what, lines))

    # --- navigation and script ---------------------------------------------------------------
    def goto(self, url, timeout=30):
        """Opens url and waits for its load event."""
        self._drain()
        answer = self.call("Page.navigate", {"url": url})
        if answer.get("errorText"):
            raise self._fail("could not open %s: %s" % (url, answer["errorText"]))
        self.wait_for("document.readyState === 'complete' && location.href !== 'about:blank'",
                      timeout, "%s to load" % url)

    def reload(self, timeout=30):
        self._drain()
        self.evaluate("window.__nearmissReloading = true")
        self.call("Page.reload", {"ignoreCache": False})
        self.wait_for("!window.__nearmissReloading && document.readyState === 'complete'",
                      timeout, "the page to reload")

    def evaluate(self, expression, await_promise=False, timeout=30):
        """The JSON value of a script expression in the page; a thrown error raises."""
        answer = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": await_promise}, timeout)
        if "exceptionDetails" in answer:
            details = answer["exceptionDetails"]
            text = details.get("exception", {}).get("description") or details.get("text")
            raise self._fail("script failed: %s\n  %s" % (expression[:200], text))
        return answer.get("result", {}).get("value")

    def wait_for(self, expression, timeout, what, interval=0.05):
        """Polls a script expression until it is truthy and returns its value; on timeout
        raises an error naming `what`. A script error while polling counts as not yet."""
        deadline = time.monotonic() + timeout
        while True:
            try:
                value = self.evaluate(expression, await_promise=True)
            except DevToolsError:
                value = None
            if value:
                return value
            if time.monotonic() > deadline:
                raise self._fail("timed out after %g s waiting for %s (%s)" % (timeout, what, expression[:160]))
            self._drain()
            time.sleep(interval)

    # --- page set-up --------------------------------------------------------------------------
    def set_viewport(self, width, height, scale=1, touch=True):
        """Also turns the page: a touch device taller than wide is a phone held upright (screen
        angle 0), else one turned on its side (angle 90); a desktop screen is landscape."""
        self.size = (width, height)
        if not touch:
            orientation = {"type": "landscapePrimary", "angle": 0}
        elif height > width:
            orientation = {"type": "portraitPrimary", "angle": 0}
        else:
            orientation = {"type": "landscapePrimary", "angle": 90}
        self.call("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": scale, "mobile": touch,
            "screenOrientation": orientation})
        if touch:
            self.call("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})

    def throttle(self, rate):
        """Slows the page's CPU by `rate` (1 is full speed), as a slow phone."""
        self.call("Emulation.setCPUThrottlingRate", {"rate": rate})

    def offline(self, on):
        """Cuts the page (and its service worker's fetches) off the network, or reconnects it."""
        self.call("Network.emulateNetworkConditions", {
            "offline": bool(on), "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})

    # --- input ----------------------------------------------------------------------------------
    def _touch(self, kind, points):
        self.call("Input.dispatchTouchEvent", {"type": kind, "touchPoints": [
            {"x": x, "y": y, "id": tid, "radiusX": 4, "radiusY": 4, "force": 1} for tid, x, y in points]})

    def touch_down(self, x, y):
        """Puts a new finger down at (x, y) CSS pixels; returns its id for touch_move/touch_up.
        Fingers already down stay down (multi-touch)."""
        self.touch_ids += 1
        self.fingers[self.touch_ids] = (x, y)
        self._touch("touchStart", [(t, px, py) for t, (px, py) in self.fingers.items()])
        return self.touch_ids

    def touch_move(self, finger, x, y):
        self.fingers[finger] = (x, y)
        self._touch("touchMove", [(t, px, py) for t, (px, py) in self.fingers.items()])

    def touch_up(self, finger):
        # A touchEnd lifts the fingers it lists and leaves the others down.
        x, y = self.fingers.pop(finger)
        self._touch("touchEnd", [(finger, x, y)])

    def tap(self, x, y, hold=0.0):
        """A finger down and up at (x, y), `hold` seconds apart (a frame boundary in between)."""
        finger = self.touch_down(x, y)
        self.next_frames(2)
        if hold:
            time.sleep(hold)
        self.touch_up(finger)
        self.next_frames(2)

    def drag(self, x0, y0, x1, y1, steps=8):
        finger = self.touch_down(x0, y0)
        for i in range(1, steps + 1):
            self.next_frames(1)
            self.touch_move(finger, x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps)
        self.next_frames(1)
        self.touch_up(finger)

    def next_frames(self, n=1, timeout=30):
        """Waits until the page has drawn n more animation frames."""
        self.evaluate("new Promise(done => { let left = %d; const step = () => --left > 0 ? "
                      "requestAnimationFrame(step) : done(true); requestAnimationFrame(step); })" % n,
                      await_promise=True, timeout=timeout)

    def tilt(self, gx):
        """Tilts a phone held in landscape (its top to the left, screen angle 90) by gx g towards
        its right edge (positive: the right edge down, a wheel turned right), through the page's
        devicemotion and deviceorientation events, in the device's own axes: x across the phone,
        y towards its top (the screen's left), z out of the screen. Lying face up, the right
        edge down is the top edge up: beta = asin(gx), and the push against gravity leans to +y."""
        self.evaluate("""(() => {
          const g = 9.80665, side = Math.max(-1, Math.min(1, %r));
          const up = Math.sqrt(1 - side * side);
          window.dispatchEvent(new DeviceMotionEvent('devicemotion', {
            accelerationIncludingGravity: {x: 0, y: side * g, z: up * g},
            acceleration: {x: 0, y: 0, z: 0}, rotationRate: {alpha: 0, beta: 0, gamma: 0}, interval: 16}));
          window.dispatchEvent(new DeviceOrientationEvent('deviceorientation', {
            alpha: 0, beta: Math.asin(side) * 180 / Math.PI, gamma: 0, absolute: false}));
          return true;
        })()""" % float(gx))

    # --- pictures -------------------------------------------------------------------------------
    def screenshot(self, path=None, scale=None):
        """The page's current frame as PNG bytes (also written to path when given), at `scale`
        times the device's pixels when given."""
        params = {"format": "png"}
        if scale:
            params["clip"] = {"x": 0, "y": 0, "width": self.size[0], "height": self.size[1], "scale": scale}
        data = base64.b64decode(self.call("Page.captureScreenshot", params, timeout=60)["data"])
        if path:
            with open(path, "wb") as out:
                out.write(data)
        return data
