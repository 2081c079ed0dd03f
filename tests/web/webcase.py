"""Shared set-up of the browser tests: where the web build and the native game are, and a test
case that gives each test a fresh browser (fresh profile: no save, no service worker) over a
static server of the build."""
import os
import shutil
import subprocess
import tempfile
import unittest

import devtools

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
WEBAPP = os.path.join(ROOT, "webapp")


def web_build():
    """The served folder of the web build (NEARMISS_WEB_BUILD, default build-web/)."""
    return os.environ.get("NEARMISS_WEB_BUILD", os.path.join(ROOT, "build-web"))


def native_binary():
    return os.environ.get("NEARMISS_NATIVE", os.path.join(ROOT, "build", "nearmiss"))


def version_files(site):
    """Writes site/sw.js as the web build does: the files' content hash as its version."""
    subprocess.run(["cmake", "-DDIR=" + site, "-DTEMPLATE=" + os.path.join(WEBAPP, "sw.js.in"),
                    "-P", os.path.join(WEBAPP, "version_files.cmake")], check=True, capture_output=True)


class BrowserCase(unittest.TestCase):
    """A fresh headless Chromium per test, and a server of `site` (the web build by default)."""
    site = None

    def setUp(self):
        self.root = self.site or web_build()
        self.server = devtools.StaticServer(self.root)
        self.browser = devtools.Browser()
        self.addCleanup(self.browser.close)
        self.addCleanup(lambda: self.server.close())
        self.tmp = tempfile.mkdtemp(prefix="nearmiss-webtest-")
        self.addCleanup(shutil.rmtree, self.tmp, True)

    def open(self, query="", width=1280, height=720):
        page = self.browser.new_page(width, height)
        page.goto(self.server.url("index.html" + ("?" + query if query else "")))
        return page
