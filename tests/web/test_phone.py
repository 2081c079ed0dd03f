"""The page on a phone (touch, 3 device pixels per CSS pixel): held upright it says, in the
game's language, to turn the phone instead of showing a squeezed game, and a run pauses;
turned sideways the game fills the screen at the capped pixel ratio and touches land where the
game's layout puts its buttons."""
import json
import os

import webcase
from gamepage import Game

PHONE = (844, 390, 3)  # CSS pixels sideways, device pixels per CSS pixel
CITY_ONE_LEVEL = 4
NOTICE_SHOWN = "getComputedStyle(document.getElementById('turn')).display !== 'none'"


def locale_text(language, key):
    with open(os.path.join(webcase.ROOT, "assets", "locale", language + ".json"), encoding="utf-8") as f:
        return json.load(f)[key]


class Phone(webcase.BrowserCase):
    def phone(self, query, locale=None, upright=False):
        width, height, scale = PHONE
        page = self.browser.new_page(*((height, width) if upright else (width, height)), scale)
        if locale:
            # The browser's language as a phone set to it reports it (the game starts in it).
            page.call("Page.addScriptToEvaluateOnNewDocument", {"source": (
                "Object.defineProperty(Navigator.prototype, 'languages', {configurable: true, get: () => [%r]});"
                "Object.defineProperty(Navigator.prototype, 'language', {configurable: true, get: () => %r});"
            ) % (locale, locale)})
        page.goto(self.server.url("index.html?" + query))
        game = Game(page)
        game.ready()
        return page, game

    def turn(self, page, upright):
        width, height, scale = PHONE
        page.set_viewport(*((height, width) if upright else (width, height)), scale)

    def notice(self, page, shown, language):
        page.wait_for(NOTICE_SHOWN if shown else "!(%s)" % NOTICE_SHOWN, 30,
                      "the notice to turn the phone %s" % ("to show" if shown else "to go"))
        self.assertEqual(page.evaluate("window.nearmiss.upright"), shown)
        if shown:
            self.assertEqual(page.evaluate("document.getElementById('turntext').textContent"),
                             locale_text(language, "turn_to_landscape"))

    def test_upright_the_page_asks_to_turn_the_phone_and_sideways_the_game_fills_it(self):
        page, game = self.phone("seed=1&ads=none&signin=no", upright=True)
        self.notice(page, True, "en")
        self.turn(page, upright=False)
        self.notice(page, False, "en")
        width, height, _ = PHONE
        # The game's screen is the page's CSS size; the canvas holds 2 device pixels per CSS
        # pixel (the cap), not the phone's 3.
        page.wait_for("Module.canvas.width === %d && Module.canvas.height === %d" % (2 * width, 2 * height), 30,
                      "the canvas at the capped pixel ratio")
        game.wait_until(lambda r: r.get("window", {}).get("width") == width and r["window"]["height"] == height, 30,
                        "the game's screen at the page's size")
        game.to_garage()

    def test_held_upright_in_a_run_the_run_pauses_and_the_notice_is_in_the_games_language(self):
        page, game = self.phone("scene=%d&seed=3&ads=none&signin=no" % CITY_ONE_LEVEL, locale="de-DE")
        game.wait_scene(CITY_ONE_LEVEL, 60)
        self.notice(page, False, "de")
        game.settled("oyungazui")
        gas = game.press("oyungazui")
        game.wait_until(lambda r: r["components"]["velocitytest"]["speed"] > 30, 60, "the run under way")
        game.release(gas)
        self.turn(page, upright=True)
        self.notice(page, True, "de")
        self.turn(page, upright=False)
        self.notice(page, False, "de")
        game.settled("pausecontiune")  # the run waits on its pause panel
