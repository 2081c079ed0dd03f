// Every text of a level a player reads (HUD, results, pause menu, continue offer, wager rows) is
// in the player's language, fits its box on one line per line and is never drawn below the
// small size, in every language of the tables; the texts the run writes later (the headline,
// the finish's next-city line) fit theirs too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "engine/ui/ui.h"
#include "game/garage/text_fit.h"
#include "platform/config/config.h"
#include "platform/localisation/localisation.h"
#include "run_end_fixture.h"
#include "scenes/screen_kit.h"

namespace {

using Tables = std::map<std::string, platform::LocaleTable>;

const Tables& tables() {
    static const Tables t = platform::loadLocaleTables(platform::assetDirectory() + "/locale");
    return t;
}

// Figures, signs and units the run writes itself ("0.00", "+100", "x4") are not words to translate.
bool isFigure(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return !std::isalpha(c) && c < 0x80; });
}

float widestLine(const std::string& s, float size) {
    float w = 0;
    for (size_t from = 0; from <= s.size();) {
        const size_t end = std::min(s.find('\n', from), s.size());
        w = std::max(w, garage::textWidthEm(s.substr(from, end - from)) * size);
        from = end + 1;
    }
    return w;
}

float boxWidth(const engine::Text& t) { return t.gameObject().getComponent<engine::RectTransform>()->sizeDelta.x; }

TEST(RunTexts, EveryLevelTextIsLocalisedFitsItsBoxAndKeepsTheSmallSize) {
    ASSERT_GE(tables().size(), 8u);
    for (const auto& [code, table] : tables()) {
        SCOPED_TRACE(code);
        std::set<std::string> values;
        for (const auto& [key, text] : table) values.insert(text);
        RunEnd r;
        r.h.localisation().tables = tables();
        r.h.localisation().setLanguage(code);
        r.start(false, 5);  // a level with the oncoming-lane row
        int words = 0;
        for (engine::Text* t : r.h.scene().findComponents<engine::Text>()) {
            if (t->text.empty() || isFigure(t->text)) continue;
            ++words;
            const std::string& name = t->gameObject().name();
            EXPECT_TRUE(values.count(t->text)) << name << " is not in the tables: \"" << t->text << "\"";
            EXPECT_LE(widestLine(t->text, t->fontSize), boxWidth(*t) + 0.01f) << name << ": " << t->text;
            EXPECT_GE(t->fontSize, scenes::kit::kSmallText) << name << ": " << t->text;
        }
        EXPECT_GT(words, 30) << "the HUD and the run's end screens were all seen";
        if (code == "en") {
            EXPECT_EQ(r.h.object("videoiconartionbuttonyazi")->getComponent<engine::Text>()->text, "Continue: +60 s");
            EXPECT_EQ(r.h.object("gameoverdistancebirim")->getComponent<engine::Text>()->text, "KM");
            // The score row counts the closed combos only, not the HUD's running score.
            EXPECT_EQ(r.h.object("gameoverscoreyazi")->getComponent<engine::Text>()->text, "COMBO POINTS");
        }
        // Written by the run at its end, at the size the scene gives them.
        const engine::Text* headline = r.vt->gameoverbaslik;
        ASSERT_NE(headline, nullptr);
        for (const char* key : {"run_crashed", "run_times_up", "run_city_done", "run_results"})
            EXPECT_LE(widestLine(table.at(key), headline->fontSize), boxWidth(*headline)) << key;
        const auto* next = r.vt->nexticon->getComponent<engine::Text>();
        std::string line = table.at("next_city_open");
        ASSERT_NE(line.find("{n}"), std::string::npos);
        line.replace(line.find("{n}"), 3, "51");
        EXPECT_LE(widestLine(line, next->fontSize), boxWidth(*next)) << line;
    }
}

}  // namespace
