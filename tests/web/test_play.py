"""The game played in headless Chromium with real DevTools touch events: from the splash through
the menu's intro, the garage and the city map to a run of city 1 with the gas held; the save
found again after a reload; and tilt steering the car."""
import time

import gamepage
import webcase
from gamepage import Game

CITY_ONE_LEVEL = 4  # city 1's level scene


def prefs(game):
    return game.report()["prefs"]


class Play(webcase.BrowserCase):
    def play_city_one(self, page):
        """Touches from the splash to the end of a run of city 1 and back at the menu; returns
        the run's report at its end."""
        game = Game(page)
        game.ready()
        game.past_intro()
        game.tap_settled("garagebutton")   # the main panel's button into the garage
        game.tap_settled("garagebutton")   # the garage's button onto the city map
        game.tap_settled("citybuttons/1")
        game.wait_scene(gamepage.LEVEL_LOADING_SCENE, 10)
        game.wait_scene(CITY_ONE_LEVEL, 30)

        game.settled("oyungazui")
        gas = game.press("oyungazui")
        self.assertTrue(game.wait_until(lambda r: r["components"]["oyungazui"]["pressing"], 5,
                                        "the gas button to feel the finger"))
        moving = game.wait_until(lambda r: r["components"]["velocitytest"]["speed"] > 60 and r, 20,
                                 "the car to pick up speed with the gas held")
        self.assertGreater(moving["components"]["velocitytest"]["speed"], 60)
        end = game.wait_until(lambda r: r["components"]["velocitytest"].get("countUpFinished") and r, 240,
                              "the run to end (crash, time or distance) and its money to count up")
        game.release(gas)
        game.tap_settled("mainmenu")
        game.wait_scene(gamepage.MENU_SCENE, 30)
        return game, end

    def test_touch_from_the_splash_to_a_run_and_the_save_after_a_reload(self):
        page = self.open("seed=3&ads=none&signin=no")
        game, end = self.play_city_one(page)
        run = end["components"]["velocitytest"]
        earned = int(run["totalmoney"])
        self.assertGreater(earned, 0, "a run of city 1 earns money")
        self.assertTrue(run["gameOverStarted"])
        game.wait_until(lambda r: r["prefs"].get("money") == earned, 30, "the run's money in the save")
        before = prefs(game)

        # The save is in IndexedDB: once the page says the writes so far are stored, a reload (a
        # new launch) finds the money and the owned cars.
        saved = page.evaluate("window.nearmiss.flush().then(() => window.nearmiss.saved)", await_promise=True)
        self.assertGreater(saved, 0, "writes reached IndexedDB")
        page.reload()
        game.ready()
        game.wait_scene(gamepage.SPLASH_SCENE, 30)
        after = prefs(game)
        self.assertEqual(after.get("money"), earned)
        self.assertEqual(after.get("hangiarabalaracik"), before.get("hangiarabalaracik"))
        self.assertEqual(after.get("kacinciaraba"), before.get("kacinciaraba"))


class Level(webcase.BrowserCase):
    def steers(self, game, gx, test, timeout=20):
        """Tilts by gx (sent every few frames, as a sensor does) until the car's lateral speed
        (positive: right) passes test, or the timeout; returns the last lateral speed."""
        deadline = time.monotonic() + timeout
        while True:
            game.page.tilt(gx)
            game.page.next_frames(3)
            lateral = game.report()["components"]["velocitytest"]["yanalhiz"]
            if test(lateral) or time.monotonic() > deadline:
                return lateral

    def pressing(self, game):
        c = game.report()["components"]
        return c["oyungazui"]["pressing"], c["oyunkorna"]["pressing"]

    def test_two_fingers_hold_two_buttons_and_tilt_steers_the_way_the_phone_leans(self):
        page = self.open("scene=%d&seed=3" % CITY_ONE_LEVEL)
        game = Game(page)
        game.wait_scene(CITY_ONE_LEVEL, 30)
        self.assertTrue(game.component("velocitytest")["kontrolsensormu"], "a new save steers by tilt")
        game.settled("oyungazui")
        gas = game.press("oyungazui")
        horn = game.press("oyunkorna")
        page.next_frames(3)
        self.assertEqual(self.pressing(game), (True, True), "both fingers hold their buttons")
        game.release(horn)
        page.next_frames(3)
        self.assertEqual(self.pressing(game), (True, False), "lifting one finger keeps the other")

        game.wait_until(lambda r: r["components"]["velocitytest"]["speed"] > 30, 60, "speed")
        self.assertGreater(self.steers(game, 0.5, lambda v: v > 1), 1, "right edge down steers right")
        self.assertLess(self.steers(game, -0.5, lambda v: v < -1), -1, "left edge down steers left")
        self.assertAlmostEqual(self.steers(game, 0.0, lambda v: abs(v) < 1), 0, delta=1,
                               msg="held level, the car keeps its line")
        game.release(gas)


class NoStorage(webcase.BrowserCase):
    def test_without_indexeddb_the_page_says_so_in_one_line_and_the_game_plays(self):
        page = self.browser.new_page(1280, 720)
        # As in a private window of a browser that offers no IndexedDB there.
        page.call("Page.addScriptToEvaluateOnNewDocument", {
            "source": "Object.defineProperty(window, 'indexedDB', {value: undefined, configurable: true});"})
        page.goto(self.server.url("index.html?scene=%d&ads=none&signin=no" % gamepage.MENU_SCENE))
        game = Game(page)
        game.ready()
        game.wait_scene(gamepage.MENU_SCENE, 30)
        line = page.wait_for("window.nearmiss.error", 30, "the page's line about the save")
        self.assertIn("IndexedDB", line)
        self.assertEqual(len(line.splitlines()), 1, line)
        self.assertFalse(page.evaluate("window.nearmiss.persistent"))
        game.past_intro()  # the menu plays on, on a save that is not kept
