"""Sharing in the browser: the garage's share goes to the Web Share API with the captured picture
as a file where the browser can share files, with the text alone (and the picture downloaded)
where it cannot, and to a download of the picture with the text on the page where there is no
Web Share or the sheet is refused. The game hears back once the sheet is closed."""
import webcase
from gamepage import Game

# Installed before the page's scripts. window.__shareMode picks the browser: "files" (Web Share
# that takes files), "text" (Web Share without files), "none" (no Web Share), "refuse" (a sheet
# that refuses with NotAllowedError). A sheet stays open until window.__closeSheet(). Every share
# and every download is recorded, downloads with their first bytes.
SHARE_STUBS = """(() => {
  window.__shareMode = 'files';
  window.__backs = 0;  // the game's log lines saying the person is back
  const warn = console.warn;
  console.warn = function (...args) {
    if (String(args[0]).includes('Sharing flow is finished')) window.__backs++;
    return warn.apply(this, args);
  };
  window.__shares = [];
  window.__downloads = [];
  let close = null;
  window.__closeSheet = () => { if (close) { close(); close = null; return true; } return false; };
  const share = data => {
    const files = (data.files || []).map(f => ({name: f.name, type: f.type, size: f.size}));
    window.__shares.push({title: data.title, text: data.text, files});
    if (window.__shareMode === 'refuse') return Promise.reject(new DOMException('no', 'NotAllowedError'));
    return new Promise(done => { close = done; });
  };
  Object.defineProperty(Navigator.prototype, 'share', {configurable: true,
    get: () => window.__shareMode === 'none' ? undefined : share});
  Object.defineProperty(Navigator.prototype, 'canShare', {configurable: true,
    get: () => window.__shareMode === 'none' ? undefined
             : data => !(data.files && data.files.length && window.__shareMode === 'text')});
  HTMLAnchorElement.prototype.click = function () {
    if (!this.download) return;
    const entry = {name: this.download, head: null};
    window.__downloads.push(entry);
    fetch(this.href).then(r => r.arrayBuffer()).then(b => { entry.head = Array.from(new Uint8Array(b, 0, 8)); });
  };
})();"""

PNG_SIGNATURE = [137, 80, 78, 71, 13, 10, 26, 10]
TITLE, TEXT = "Google Play & App Store", "Download now"  # the garage share's words


class Share(webcase.BrowserCase):
    def open_share_panel(self):
        page = self.browser.new_page(1280, 720)
        page.call("Page.addScriptToEvaluateOnNewDocument", {"source": SHARE_STUBS})
        page.goto(self.server.url("index.html?seed=1&ads=none&signin=no"))
        game = Game(page)
        game.past_intro()
        game.tap_settled("garagebutton")
        game.tap_settled("sharebutton")
        game.settled("sharebutton2")
        return page, game

    def backs(self, page):
        return page.evaluate("window.__backs")

    def wait_back(self, page, count):
        page.wait_for("window.__backs === %d" % count, 30, "the game to hear the person is back")

    def share(self, page, game, mode):
        """Taps the share panel's "More..." with the browser of `mode`; returns the share (or
        None) and the download (or None) it made."""
        page.evaluate("window.__shareMode = %r; window.__downloads = []; window.__shares = []" % mode)
        game.tap("sharebutton2")
        # The frame is captured at the end of the next frame, then handed to the page.
        page.wait_for("window.__shares.length || window.__downloads.length", 30, "the share to reach the page")
        page.next_frames(3)
        shares = page.evaluate("window.__shares")
        downloads = page.wait_for("window.__downloads.every(d => d.head) && window.__downloads", 30,
                                  "the downloads' bytes") if page.evaluate("window.__downloads.length") else []
        self.assertLessEqual(len(shares), 1)
        self.assertLessEqual(len(downloads), 1)
        return (shares or [None])[0], (downloads or [None])[0]

    def test_the_share_goes_to_the_browsers_sheet_or_to_a_download(self):
        page, game = self.open_share_panel()
        with self.subTest(browser="shares files"):
            before = self.backs(page)
            sheet, download = self.share(page, game, "files")
            self.assertEqual((sheet["title"], sheet["text"]), (TITLE, TEXT))
            self.assertEqual(len(sheet["files"]), 1)
            picture = sheet["files"][0]
            self.assertEqual(picture["type"], "image/png")
            self.assertTrue(picture["name"].endswith(".png"), picture)
            self.assertGreater(picture["size"], 10000, "a whole captured frame")
            self.assertIsNone(download, "the sheet has the picture: nothing is downloaded")
            page.next_frames(10)
            self.assertEqual(self.backs(page), before, "the game waits while the sheet is open")
            self.assertTrue(page.evaluate("window.__closeSheet()"))
            self.wait_back(page, before + 1)

        with self.subTest(browser="shares text only"):
            before = self.backs(page)
            sheet, download = self.share(page, game, "text")
            self.assertEqual((sheet["title"], sheet["text"], sheet["files"]), (TITLE, TEXT, []))
            self.assertEqual(download["head"], PNG_SIGNATURE, "the picture is downloaded beside the text")
            self.assertTrue(page.evaluate("window.__closeSheet()"))
            self.wait_back(page, before + 1)

        for mode in ("none", "refuse"):
            with self.subTest(browser=mode):
                before = self.backs(page)
                sheet, download = self.share(page, game, mode)
                self.assertEqual(sheet is None, mode == "none")
                self.assertEqual(download["head"], PNG_SIGNATURE)
                note = page.evaluate("window.nearmiss.note")
                self.assertIn(download["name"], note)
                self.assertIn(TEXT, note)
                self.assertEqual(len(note.splitlines()), 1, note)
                self.assertTrue(download["name"].startswith("nearmiss-") and download["name"].endswith(".png"))
                self.wait_back(page, before + 1)
        self.assertIsNone(page.evaluate("window.nearmiss.error"))
