// The menu's localised labels: the fixed texts by index (localizetextler) and the garage's
// other labels by key, all re-localised together.
#include "game/menu/UIManagerMenu.h"

#include <algorithm>

#include "game/garage/text_fit.h"
#include "platform/platform.h"

using namespace engine;

const char* UIManagerMenu::localizeKey(int index) {
    // The position is the index into localizetextler, so entries must keep their places. An empty
    // string marks an index with no fixed text, which dilayarla skips: index 2 keeps whatever its
    // label shows, index 18 gets "buy".
    static const char* const kKeys[33] = {
        "click_to_start", "settings", "",      "cars",          "next",          "watch",  "like",  "allcars",
        "music",          "",         "",      "",              "",              "",       "",      "",
        "",               "",         "buy",   "watch_a_video", "like_facebook", "spin",   "paint", "send",
        "send_friend",    "power",    "handling", "brake",      "sound",         "controls", "next", "rateplease",
        "allcarsmenu"};
    return index >= 0 && index < 33 ? kKeys[index] : "";
}

// Only registers the label; its text changes at the next dilayarla. The pointer is kept, so the
// Text must outlive these lists. An index outside localizetextler is ignored, and the label is
// still localised by its key.
void UIManagerMenu::localise(Text& text, const std::string& key, int index) {
    if (index >= 0 && index < int(localizetextler.size())) localizetextler[index] = &text;
    localisedLabels.push_back({&text, key, text.fontSize});
}

void UIManagerMenu::dilayarla() {
    for (int i = 0; i < int(localizetextler.size()); ++i)
        if (Text* t = localizetextler[i]; t && *localizeKey(i)) t->text = platform::localisedText(localizeKey(i));
    // Runs after the indexed texts, so for a label in both lists the key's text wins.
    for (LocalisedLabel& l : localisedLabels) {
        l.text->text = platform::localisedText(l.key);
        const auto* rt = l.text->gameObject().getComponent<RectTransform>();
        // Fitting starts from the size at registration, not the current one, so a size fitted to
        // one language does not carry over to the next.
        l.text->fontSize = rt ? garage::fittingFontSize(l.text->text, rt->sizeDelta.x, l.size) : l.size;
    }
    // This caption depends on hangiileri, so no fixed key can serve it.
    showNextCaption();
    showDeviceControls();  // the intro's prompt by the device
    loadCityTexts();  // the city's distance and time carry units in the language too
}

void UIManagerMenu::writeNumber(Text* text, long long value) { writeLine(text, std::to_string(value)); }

void UIManagerMenu::writeLine(Text* text, const std::string& line) {
    if (!text) return;
    auto known = std::find_if(numberSizes.begin(), numberSizes.end(), [text](const auto& n) { return n.first == text; });
    // The first write records the label's size as the base for all later fits, so a long number
    // does not leave the next short one small. insert returns the new element's iterator, which
    // keeps known valid if the vector reallocates.
    if (known == numberSizes.end()) known = numberSizes.insert(numberSizes.end(), {text, text->fontSize});
    text->text = line;
    const auto* rt = text->gameObject().getComponent<RectTransform>();
    text->fontSize = rt ? garage::fittingFontSize(text->text, rt->sizeDelta.x, known->second) : known->second;
}
