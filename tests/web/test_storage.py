"""The save when the browser refuses to store it: a full quota or a write the browser aborts
gives one line on the page, the game plays on, and the save stored before is still there, whole,
on the next visit."""
import gamepage
import webcase
from gamepage import Game

# Installed before the page's scripts: every IndexedDB write is refused, the way the browser
# refuses it. "throw": put() throws a QuotaExceededError at once; "abort": put() is accepted and
# the transaction is then aborted (a quota found full at commit, storage cleared under the page).
REFUSE_WRITES = """(() => {
  const how = %r, put = IDBObjectStore.prototype.put, doomed = new WeakSet();
  IDBObjectStore.prototype.put = function (...args) {
    if (how === 'throw') throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
    const request = put.apply(this, args), tx = this.transaction;
    if (!doomed.has(tx)) {
      doomed.add(tx);
      Promise.resolve().then(() => tx.abort());  // once every put of the write is in
    }
    return request;
  };
})();"""

MENU_ARGS = "seed=3&ads=none&signin=no"


class RefusedStorage(webcase.BrowserCase):
    def start(self, page):
        game = Game(page)
        game.ready()
        game.wait_scene(gamepage.MENU_SCENE, 60)
        return game

    def launches(self, game):
        return game.report()["prefs"].get("menukacincigiris")

    def refused_visit(self, how, reason):
        """A visit that stores the save, one whose writes are refused as `how`, then one with
        storage back."""
        page = self.open(MENU_ARGS)
        game = self.start(page)
        game.wait_until(lambda r: r["prefs"].get("menukacincigiris"), 30, "the launch counted")
        page.evaluate("window.nearmiss.flush()", await_promise=True)
        self.assertTrue(page.evaluate("window.nearmiss.persistent && window.nearmiss.saved > 0"))
        stored = self.launches(game)

        # The next visit reads the stored save but may not write: its own launch count is
        # refused, said in one line, and the menu goes on.
        refuse = page.call("Page.addScriptToEvaluateOnNewDocument", {"source": REFUSE_WRITES % how})["identifier"]
        page.reload()
        game = self.start(page)
        self.assertEqual(self.launches(game), stored + 1, "the stored save was read")
        line = page.wait_for("window.nearmiss.error", 30, "the page's line about the save")
        self.assertIn(reason, line)
        self.assertEqual(len(line.splitlines()), 1, line)
        self.assertFalse(page.evaluate("window.nearmiss.persistent"))
        # flush() still settles: a refused write never leaves the page waiting.
        page.evaluate("window.nearmiss.flush()", await_promise=True, timeout=30)
        game.past_intro()

        # With storage back, the visit after finds the save as it was before the refusal:
        # nothing was lost and nothing of the refused visit was half written.
        page.call("Page.removeScriptToEvaluateOnNewDocument", {"identifier": refuse})
        page.reload()
        game = self.start(page)
        self.assertIsNone(page.evaluate("window.nearmiss.error"))
        self.assertEqual(self.launches(game), stored + 1)

    def test_a_full_quota_keeps_the_stored_save_and_the_game_plays_on(self):
        self.refused_visit("throw", "no room left")

    def test_a_write_the_browser_aborts_keeps_the_stored_save_and_the_game_plays_on(self):
        self.refused_visit("abort", "refused the write")
