/*
 * Fills the title, message and three button labels in the current language and opens the engine's
 * rating dialog; the texts are looked up afresh on each call.
 */
#include "foundation/services/RateMyApp.h"

#include "engine/services/RateAppDialog.h"
#include "foundation/LocalizationManager.h"

void RateMyApp::Show() {
    auto& loc = LocalizationManager::Instance();
    engine::RateAppTexts texts;
    texts.title = loc.LocalizedText("RATE_MY_APP_TITLE");
    texts.message = loc.LocalizedText("RATE_MY_APP_MESSAGE");
    texts.rateButton = loc.LocalizedText("RATE_MY_APP_RATE_IT");
    texts.laterButton = loc.LocalizedText("RATE_MY_APP_LATER");
    texts.neverButton = loc.LocalizedText("RATE_MY_APP_DONT_ASK");
    engine::RateApp::Get().Show(texts);
}
