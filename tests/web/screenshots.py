#!/usr/bin/python3
"""Takes docs/screenshots/web_*.png from the web build in headless Chromium at 1280x720, going
through the game with real touches as a player does: the splash, the menu's main panel, the
garage, a run of city 1 with the gas held, and its game-over screen; then a phone (844x390 CSS
pixels, 3 device pixels each, touch): a run of city 1 turned sideways, and the page held upright.

    scripts/screenshots web          (or tests/web/screenshots.py [--build build-web] [--out DIR])
"""
import argparse
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import devtools  # noqa: E402
import gamepage  # noqa: E402
import webcase  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description="the web build's screenshots")
    parser.add_argument("--build", default=webcase.web_build())
    parser.add_argument("--out", default=os.path.join(webcase.ROOT, "docs", "screenshots"))
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)

    def shot(page, name, scale=None):
        path = os.path.join(args.out, "web_%s.png" % name)
        page.screenshot(path, scale)
        print(path)

    with devtools.StaticServer(args.build) as site, devtools.Browser() as browser:
        page = browser.new_page(1280, 720)
        page.goto(site.url("index.html?seed=1&signin=no&ads=none"))
        game = gamepage.Game(page)
        game.ready()
        game.settled("logo")
        shot(page, "splash")
        game.past_intro()
        shot(page, "menu")
        game.tap_settled("garagebutton")
        game.settled("solClicked")  # the garage's car arrows
        shot(page, "garage")
        game.tap_settled("garagebutton")
        game.tap_settled("citybuttons/1")
        game.wait_scene(4, 30)
        game.settled("oyungazui")
        gas = game.press("oyungazui")
        game.wait_until(lambda r: r["components"]["velocitytest"]["speed"] > 80, 30, "speed")
        time.sleep(1)
        shot(page, "run")
        game.wait_until(lambda r: r["components"]["velocitytest"].get("countUpFinished"), 240,
                        "the run's end and its count-up")
        game.release(gas)
        game.settled("mainmenu")
        shot(page, "game_over")
        phone_shots(browser, site, shot)


PHONE = (844, 390, 3)


def phone_shots(browser, site, shot):
    """The phone's pictures at the canvas's own density (2 device pixels per CSS pixel, the
    page's cap), not the phone's 3, which would only enlarge them."""
    width, height, scale = PHONE
    page = browser.new_page(width, height, scale)
    page.goto(site.url("index.html?scene=4&seed=1&signin=no&ads=none"))
    game = gamepage.Game(page)
    game.wait_scene(4, 60)
    game.settled("oyungazui")
    gas = game.press("oyungazui")
    game.wait_until(lambda r: r["components"]["velocitytest"]["speed"] > 80, 60, "speed")
    shot(page, "phone_run", 2 / scale)
    game.release(gas)
    page.set_viewport(height, width, scale)
    page.wait_for("window.nearmiss.upright", 30, "the notice to turn the phone")
    page.next_frames(5)
    shot(page, "phone_upright", 2 / scale)

