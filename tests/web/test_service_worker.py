"""The service worker: on a two-file site, after one visit the site starts with the server gone
and the page offline, and a new build served later replaces the old one (and its cache); the
version follows the files; and the game itself starts offline after its first visit."""
import os
import shutil
import tempfile
import unittest

import devtools
import gamepage
import webcase

SITE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "offline_site")

# True once the worker controls the page and its cache holds every file of the build.
CACHED = """(async () => {
  if (!navigator.serviceWorker.controller) return false;
  const keys = await caches.keys();
  if (keys.length !== 1) return false;
  const cache = await caches.open(keys[0]);
  return (await cache.keys()).length >= %d ? keys[0] : false;
})()"""


def make_site(folder, mark):
    os.makedirs(folder, exist_ok=True)
    shutil.copy(os.path.join(SITE, "index.html"), folder)
    with open(os.path.join(folder, "build.js"), "w") as f:
        f.write('window.buildMark = "%s";\n' % mark)
    shutil.copy(os.path.join(webcase.WEBAPP, "manifest.webmanifest"), folder)
    shutil.copytree(os.path.join(webcase.WEBAPP, "icons"), os.path.join(folder, "icons"), dirs_exist_ok=True)
    webcase.version_files(folder)


def temp_site(case, mark):
    folder = tempfile.mkdtemp(prefix="nearmiss-swsite-")
    case.addCleanup(shutil.rmtree, folder, True)
    make_site(folder, mark)
    return folder


class ServiceWorker(webcase.BrowserCase):
    def setUp(self):
        self.site = temp_site(self, "first")
        super().setUp()

    def cached(self, page, files=5):
        # index.html, build.js, the manifest and two icons.
        return page.wait_for(CACHED % files, 60, "the service worker to cache the build")

    def test_starts_offline_and_takes_a_new_build_when_served(self):
        page = self.open("scene=2")
        first_cache = self.cached(page)
        self.assertEqual(page.evaluate("document.getElementById('mark').textContent"), "first")

        # Server gone and the page offline: the reload comes whole from the cache.
        port = self.server.port
        self.server.close()
        page.offline(True)
        page.reload()
        self.assertEqual(page.evaluate("document.getElementById('mark').textContent"), "first")
        self.assertTrue(page.evaluate("!!navigator.serviceWorker.controller"))

        # A new build on the same address: the next visit installs it and drops the old cache.
        make_site(self.site, "second")
        self.server = devtools.StaticServer(self.root, port)
        page.offline(False)
        page.reload()
        second_cache = page.wait_for("""(async () => { const k = await caches.keys();
            return k.length === 1 && k[0] !== %r ? k[0] : false; })()""" % first_cache, 60,
                                     "the new build's cache to replace the old one")
        self.assertNotEqual(second_cache, first_cache)
        page.reload()
        self.assertEqual(page.evaluate("document.getElementById('mark').textContent"), "second")



def read(path):
    with open(path) as f:
        return f.read()


class Version(unittest.TestCase):
    def test_same_files_keep_the_same_version_and_any_change_makes_a_new_one(self):
        self.site = temp_site(self, "first")
        sw = os.path.join(self.site, "sw.js")
        before = read(sw)
        webcase.version_files(self.site)
        self.assertEqual(read(sw), before)
        with open(os.path.join(self.site, "icons", "icon-192.png"), "ab") as f:
            f.write(b"\0")
        webcase.version_files(self.site)
        self.assertNotEqual(read(sw), before, "a changed icon is a new build")


class GameOffline(webcase.BrowserCase):
    """The game itself: after one visit it starts with the server gone and the page offline."""

    def test_the_game_starts_offline_after_the_first_visit(self):
        sw = read(os.path.join(self.root, "sw.js"))
        files = sw.split("const FILES = [", 1)[1].split("]", 1)[0].count('"') // 2
        self.assertGreaterEqual(files, 5, "the page, its script, the wasm, the data and the manifest")
        page = self.open("scene=%d" % gamepage.MENU_SCENE)
        game = gamepage.Game(page)
        game.ready()
        page.wait_for(CACHED % files, 60, "the service worker to cache the game's %d files" % files)
        self.server.close()
        page.offline(True)
        page.reload()
        game.wait_scene(gamepage.MENU_SCENE, 60)
