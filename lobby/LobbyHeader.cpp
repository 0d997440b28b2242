/*
 * Keeps the balance strip in step with the event bus. Initialize fills the labels from the
 * inventory and the account; after that, events either replace a number or count it up. The label
 * text itself is the starting point of a count, so Set's formatting and ParseShown belong
 * together. The listeners are registered in OnCreated under this object's reference and taken off
 * with the same reference in OnRemoved.
 */
#include "lobby/LobbyHeader.h"

#include "engine/platform/Culture.h"
#include "engine/platform/TextFormat.h"
#include "foundation/EventManager.h"
#include "foundation/LocalizationManager.h"
#include "foundation/views/ShopUtil.h"
#include "playerdata/Inventory.h"
#include "playerdata/MissionDatabase.h"
#include "playerdata/UserInfoDatabase.h"

namespace {
// Both OnCreated and OnRemoved walk this list; a new event needs an entry here and a branch in the
// listener.
const char* const kKeys[] = {"UPDATE_GOLD",   "UPDATE_GEM",   "UPDATE_CARDPOINT",   "INCREASE_GOLD",
                             "INCREASE_GEM",  "INCREASE_CARDPOINT", "INCREASE_EXP"};

// The shown number with its thousands separators dropped; 0 when it is not one.
int ParseShown(const std::string& text) {
    // Skips whatever is not a digit, so the culture's separator does not matter: "12,345" and
    // "12.345" both give 12345. Text without digits, such as an empty label, gives 0.
    long long v = 0;
    bool any = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            v = v * 10 + (c - '0');
            any = true;
            if (v > 2000000000) break;
        }
    }
    return any ? int(v) : 0;
}
}  // namespace

void LobbyHeader::OnCreated() {
    auto& bus = EventManager::Instance();
    engine::Ref<LobbyHeader> self(this);
    for (const char* key : kKeys) {
        // One listener serves the seven keys and tells them apart by id. It holds a Ref, so an
        // event that finds the header gone does nothing.
        bus.Listen(key, engine::AnyRef(this), [self](const std::string& id, const engine::AnyRef&, const BoxedValue& v) {
            LobbyHeader* me = self.Get();
            if (!me) return;
            const int value = v.AsInt();
            if (id == "UPDATE_GOLD") me->Set(me->m_GoldText.Get(), value);
            else if (id == "UPDATE_GEM") me->Set(me->m_GemText.Get(), value);
            else if (id == "UPDATE_CARDPOINT") me->Set(me->m_CardPointText.Get(), value);
            else if (id == "INCREASE_GOLD") me->CountUp(me->m_GoldText.Get(), value);
            else if (id == "INCREASE_GEM") me->CountUp(me->m_GemText.Get(), value);
            else if (id == "INCREASE_CARDPOINT") me->CountUp(me->m_CardPointText.Get(), value);
            else if (id == "INCREASE_EXP") {
                // The order matters: the experience is added first, because the level label is
                // worked out from the account's total, and the missions are synced after it for
                // the same reason.
                UserInfoDatabase::Instance().AddExp(value);
                MissionDatabase::Instance().SyncUserLevelToLevelMission();
                me->RefreshLevelText();
            }
        });
    }
}

void LobbyHeader::OnRemoved() {
    auto& bus = EventManager::Instance();
    for (const char* key : kKeys) bus.Unlisten(key, engine::AnyRef(this));
}

void LobbyHeader::Initialize() {
    // Without an inventory the three balances keep their present text, but the level is still
    // shown, as it comes from the account.
    if (Inventory* inventory = m_Inventory.Get()) {
        Set(m_CardPointText.Get(), inventory->CardPoint());
        Set(m_GemText.Get(), inventory->Gem());
        Set(m_GoldText.Get(), inventory->Gold());
    }
    RefreshLevelText();
}

void LobbyHeader::RefreshLevelText() {
    if (engine::Text* t = m_LevelText.Get()) {
        UserInfoDatabase& account = UserInfoDatabase::Instance();
        // The level is not stored here but calculated from the experience, then put into the
        // translated pattern.
        t->SetText(engine::Format(LocalizationManager::Instance().LocalizedText("UI_COMMON_LEVEL"),
                                  account.CalculateLevel(account.GetExp())));
    }
}

void LobbyHeader::Set(engine::Text* text, int value) {
    if (text) text->SetText(engine::Culture::Current().FormatNumber(value, "N0"));
}

void LobbyHeader::CountUp(engine::Text* text, int add) {
    if (!text) return;
    // Counts on from the number on screen, not from the inventory: a label showing "1,200" with
    // add 50 starts at 1200. The routine outlives this call, so it gets the label as a Ref.
    StartRoutine(ShopUtil::PointCounterUp(ParseShown(text->text()), add, engine::Ref<engine::Text>(text)));
}
