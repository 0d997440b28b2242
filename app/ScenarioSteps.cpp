#include "app/ScenarioSteps.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>

#include "app/SaveRows.h"
#include "app/SceneTypeIndex.h"
#include "app/ScenarioSteering.h"
#include "battle/cards/CardDeckView.h"
#include "battle/cards/CardManager.h"
#include "battle/cards/CardSelectionViewController.h"
#include "battle/cards/CardViewEvent.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/db/TableDatabase.h"
#include "engine/input/Joystick.h"
#include "engine/platform/Input.h"
#include "engine/platform/Settings.h"
#include "engine/services/Analytics.h"
#include "engine/services/NetworkReachability.h"
#include "engine/services/RewardedAds.h"
#include "engine/services/Store.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "playerdata/UserInfoDatabase.h"

namespace app {

using json = nlohmann::json;

void ScriptedPlatform::Poll(engine::Engine&) {
    engine::Input::BeginFrame();
    for (auto& apply : m_Queued) apply();
    m_Queued.clear();
}

namespace {

// ---- finding things on the screen ----

engine::SceneObject* FindNamed(const engine::SceneObject& root, const std::string& name) {
    for (auto& child : root.Children()) {
        // Nothing below an inactive object is active: its part of the tree need not be read.
        if (!child->ActiveSelf()) continue;
        if (child->Name() == name && child->ActiveInHierarchy()) return child.get();
        if (engine::SceneObject* found = FindNamed(*child, name)) return found;
    }
    return nullptr;
}

engine::SceneObject* FindActiveObject(engine::Engine& engine, const std::string& name);

// "Parent/Child": the first active object named Parent, and the path below it.
engine::SceneObject* FindActivePath(engine::Engine& engine, const std::string& path) {
    size_t slash = path.find('/');
    engine::SceneObject* top = FindActiveObject(engine, path.substr(0, slash));
    engine::SceneObject* found = top ? top->Find(path.substr(slash + 1)) : nullptr;
    return found && found->ActiveInHierarchy() ? found : nullptr;
}

engine::SceneObject* FindActiveObject(engine::Engine& engine, const std::string& name) {
    if (name.find('/') != std::string::npos) return FindActivePath(engine, name);
    engine::Scene* scene = engine.Scenes().ActiveScene();
    if (!scene) return nullptr;
    for (auto& root : scene->Roots()) {
        if (!root->ActiveSelf()) continue;
        if (root->Name() == name && root->ActiveInHierarchy()) return root.get();
        if (engine::SceneObject* found = FindNamed(*root, name)) return found;
    }
    return nullptr;
}

bool TextShown(engine::Engine& engine, const std::string& wanted) {
    engine::Scene* scene = engine.Scenes().ActiveScene();
    if (!scene) return false;
    for (engine::Text* text : scene->FindObjectsOfType<engine::Text>())
        if (text->IsActiveAndEnabled() && text->text().find(wanted) != std::string::npos) return true;
    return false;
}

bool SceneReady(engine::Engine& engine, const std::string& name) {
    return !engine.Scenes().Loading() && engine.Scenes().ActiveSceneName() == name;
}

glm::vec2 ReadPoint(const json& value) { return {value.at(0).get<float>(), value.at(1).get<float>()}; }

glm::vec2 RectMiddle(engine::RectTransform& rect) {
    auto corners = rect.WorldCorners();
    return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
}

// The canvas point of a step: "at": [x, y], or the middle of the named object's rectangle.
bool StepPoint(StepContext& c, const char* key, glm::vec2& out) {
    if (c.step.contains(key)) {
        out = ReadPoint(c.step[key]);
        return true;
    }
    if (c.step.contains("object")) {
        std::string name = c.step["object"].get<std::string>();
        engine::SceneObject* object = FindActiveObject(c.engine, name);
        engine::RectTransform* rect = object ? object->GetComponent<engine::RectTransform>() : nullptr;
        if (!rect) {
            c.Fail("no active object '" + name + "' with a rectangle");
            return false;
        }
        out = RectMiddle(*rect);
        return true;
    }
    c.Fail(std::string("the step needs \"") + key + "\" or \"object\"");
    return false;
}

std::string Field(const json& step, const char* key) { return step.at(key).get<std::string>(); }

// ---- tapping a button ----

// "Root/.../Name": where an object sits, for a failure that names it.
std::string ObjectPath(const engine::SceneObject& object) {
    std::string path = object.Name();
    for (const engine::SceneObject* o = object.Parent(); o; o = o->Parent()) path = o->Name() + "/" + path;
    return path;
}

// Where a finger on the button's rectangle reaches the button itself: the middle, else the
// first point of a 3x3 grid over it that nothing covers. On failure `why` names what is in the
// way at the middle (a guided overlay, a popup) or says that nothing takes a tap there.
bool ButtonTapPoint(engine::Button& button, glm::vec2& out, std::string& why) {
    engine::RectTransform* rect = button.Owner().GetComponent<engine::RectTransform>();
    if (!rect) {
        why = "has no rectangle";
        return false;
    }
    auto corners = rect->WorldCorners();
    glm::vec2 low = corners[0], high = corners[2];
    auto reaches = [&button](glm::vec2 p, engine::Graphic*& hit) {
        hit = engine::UiSystem::Raycast(p);
        return engine::FindHandlerUp<engine::IPointerClickHandler>(hit ? &hit->Owner() : nullptr) == &button;
    };
    engine::Graphic* atMiddle = nullptr;
    static constexpr float kAcross[] = {0.5f, 0.25f, 0.75f};
    for (float fy : kAcross)
        for (float fx : kAcross) {
            glm::vec2 p = low + (high - low) * glm::vec2(fx, fy);
            engine::Graphic* hit = nullptr;
            if (reaches(p, hit)) {
                out = p;
                return true;
            }
            if (fx == 0.5f && fy == 0.5f) atMiddle = hit;
        }
    why = atMiddle ? "is covered by '" + ObjectPath(atMiddle->Owner()) + "'" : "takes no tap (nothing on the canvas answers there)";
    return false;
}

// ---- conditions: what the wait steps wait for, and what "steer" steers until ----

struct Condition {
    std::function<bool(StepContext&, const json&)> holds;
    std::function<std::string(const json&)> what;     // the failure, "... within N frames" follows
    std::function<std::string(const json&)> negated;  // what held where it should not
};

const std::map<std::string, Condition>& Conditions() {
    static const std::map<std::string, Condition> conditions = {
        {"wait_scene", {[](StepContext& c, const json& s) { return SceneReady(c.engine, Field(s, "scene")); },
                        [](const json& s) { return "scene \"" + Field(s, "scene") + "\" was not loaded"; },
                        [](const json& s) { return "scene \"" + Field(s, "scene") + "\" is loaded"; }}},
        {"wait_object", {[](StepContext& c, const json& s) { return FindActiveObject(c.engine, Field(s, "object")) != nullptr; },
                         [](const json& s) { return "object '" + Field(s, "object") + "' was not active"; },
                         [](const json& s) { return "object '" + Field(s, "object") + "' is active"; }}},
        {"wait_gone", {[](StepContext& c, const json& s) { return FindActiveObject(c.engine, Field(s, "object")) == nullptr; },
                       [](const json& s) { return "object '" + Field(s, "object") + "' was still active"; },
                       [](const json& s) { return "no object '" + Field(s, "object") + "' is active"; }}},
        {"wait_text", {[](StepContext& c, const json& s) { return TextShown(c.engine, Field(s, "text")); },
                       [](const json& s) { return "no text showing \"" + Field(s, "text") + "\""; },
                       [](const json& s) { return "a text shows \"" + Field(s, "text") + "\""; }}},
        // Pressable as a player would: interactable, and a tap on it reaches it (nothing covers it,
        // it is not still fading in).
        {"wait_button", {[](StepContext& c, const json& s) {
                             engine::Button* b = FindActiveButton(c.engine, Field(s, "button"));
                             glm::vec2 ignored;
                             std::string why;
                             return b && b->IsInteractable() && ButtonTapPoint(*b, ignored, why);
                         },
                         [](const json& s) { return "button '" + Field(s, "button") + "' could not be pressed"; },
                         [](const json& s) { return "button '" + Field(s, "button") + "' can be pressed"; }}},
        // Broadcast since the step before this one began (so an action's own event counts).
        {"wait_event", {[](StepContext& c, const json& s) {
                            auto found = c.session.eventLast.find(Field(s, "event"));
                            int64_t since = c.ownEventsOnly ? c.session.stepBegan : c.session.previousStepBegan;
                            return found != c.session.eventLast.end() && found->second > since;
                        },
                        [](const json& s) { return "event \"" + Field(s, "event") + "\" was not broadcast"; },
                        [](const json& s) { return "event \"" + Field(s, "event") + "\" was broadcast"; }}},
    };
    return conditions;
}

int64_t FrameLimit(const json& step, int64_t fallback = 600) { return step.value("frames", fallback); }

StepHandler WaitFor(const Condition& condition, int64_t fallbackLimit = 600) {
    return [condition, fallbackLimit](StepContext& c) {
        if (condition.holds(c, c.step)) return StepState::Passed;
        int64_t limit = FrameLimit(c.step, fallbackLimit);
        if (c.frame >= limit) return c.Fail(condition.what(c.step) + " within " + std::to_string(limit) + " frames");
        return StepState::Running;
    };
}

// ---- expectations ----

StepHandler ExpectNow(const Condition& condition) {
    return [condition](StepContext& c) {
        bool wanted = !c.step.value("not", false);
        if (condition.holds(c, c.step) == wanted) return StepState::Passed;
        return c.Fail(wanted ? condition.what(c.step) : "it held: " + condition.negated(c.step));
    };
}

// The account values a scenario can check, read through the save's database.
const std::map<std::string, int (UserInfoDatabase::*)()>& AccountValues() {
    static const std::map<std::string, int (UserInfoDatabase::*)()> values = {
        {"level", &UserInfoDatabase::GetLevel},       {"exp", &UserInfoDatabase::GetExp},
        {"gold", &UserInfoDatabase::GetGold},         {"ruby", &UserInfoDatabase::GetRuby},
        {"card_point", &UserInfoDatabase::GetCardPoint}, {"heart", &UserInfoDatabase::GetHeart},
        {"free_box", &UserInfoDatabase::GetFreeBoxCount}, {"silver_box", &UserInfoDatabase::GetSilverBoxCount},
        {"gold_box", &UserInfoDatabase::GetGoldBoxCount},
    };
    return values;
}

// The account values a scenario can set before it plays on (a player near a level, say),
// written through the save's database and saved.
const std::map<std::string, void (*)(int)>& AccountSetters() {
    static const std::map<std::string, void (*)(int)> setters = {
        {"exp", [](int v) { UserInfoDatabase::Instance().SetExp(v); }},
        {"gold", [](int v) { UserInfoDatabase::Instance().SetGold(v); }},
        {"ruby", [](int v) { UserInfoDatabase::Instance().SetRuby(v); }},
        {"card_point", [](int v) { UserInfoDatabase::Instance().SetCardPoint(v); }},
        {"heart", [](int v) { UserInfoDatabase::Instance().SetHeart(v); }},
    };
    return setters;
}

// A wanted number: a number, or a sum of kept numbers and numbers ("$before + $paid + 3000",
// "$before - 1"). False with the fault in `why` for a name nothing kept or a bad term.
bool WantedNumber(const json& value, const ScenarioSession& session, double& out, std::string& why) {
    if (value.is_number()) {
        out = value.get<double>();
        return true;
    }
    if (!value.is_string()) {
        why = "compares with " + value.dump() + ", neither a number nor a sum of kept numbers";
        return false;
    }
    const std::string text = value.get<std::string>();
    out = 0;
    double sign = 1;
    bool term = false;  // a term is wanted next
    for (size_t i = 0; i < text.size();) {
        char ch = text[i];
        if (ch == ' ') {
            ++i;
        } else if ((ch == '+' || ch == '-') && term) {
            sign = ch == '-' ? -1 : 1;
            term = false;
            ++i;
        } else if (!term && (ch == '$' || std::isdigit(static_cast<unsigned char>(ch)))) {
            size_t end = i + 1;
            while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_' || text[end] == '.')) ++end;
            std::string word = text.substr(i, end - i);
            double number = 0;
            if (ch == '$') {
                auto kept = session.keptNumbers.find(word.substr(1));
                if (kept == session.keptNumbers.end()) {
                    why = "compares with " + word + ", which no keep_number kept";
                    return false;
                }
                number = kept->second;
            } else {
                number = std::strtod(word.c_str(), nullptr);
            }
            out += sign * number;
            term = true;
            i = end;
        } else {
            why = "compares with \"" + text + "\", not a sum of kept numbers and numbers";
            return false;
        }
    }
    if (!term) {
        why = "compares with \"" + text + "\", which ends without a term";
        return false;
    }
    return true;
}

// A number compared as "equals", "at_least" or "at_most" (any of them, all must hold); each may
// be a sum of kept numbers.
bool CompareNumber(double got, const json& step, std::string& why, const ScenarioSession* session = nullptr) {
    auto text = [](double v) {
        json j = v;
        if (v == static_cast<double>(static_cast<int64_t>(v))) j = static_cast<int64_t>(v);
        return j.dump();
    };
    static const ScenarioSession kNothingKept;
    const ScenarioSession& kept = session ? *session : kNothingKept;
    struct Bound {
        const char* key;
        const char* words;
        bool (*holds)(double, double);
    };
    static const Bound kBounds[] = {
        {"equals", "", [](double g, double w) { return g == w; }},
        {"at_least", "at least ", [](double g, double w) { return g >= w; }},
        {"at_most", "at most ", [](double g, double w) { return g <= w; }},
    };
    for (const Bound& bound : kBounds) {
        if (!step.contains(bound.key)) continue;
        double wanted = 0;
        if (!WantedNumber(step[bound.key], kept, wanted, why)) return false;
        if (!bound.holds(got, wanted)) {
            std::string shown = step[bound.key].is_string() ? step[bound.key].get<std::string>() + " = " + text(wanted) : step[bound.key].dump();
            why = "is " + text(got) + ", expected " + bound.words + shown;
            return false;
        }
    }
    return true;
}

// The number a shown text reads as: its digits, a leading minus kept ("2,480" is 2480).
bool NumberOfText(const std::string& text, double& out) {
    std::string digits;
    for (char ch : text) {
        if (std::isdigit(static_cast<unsigned char>(ch))) digits += ch;
        else if (ch == '-' && digits.empty()) digits = "-";
    }
    if (digits.empty() || digits == "-") return false;
    out = std::strtod(digits.c_str(), nullptr);
    return true;
}

StepState ExpectRow(StepContext& c) {
    // A count may run over several tables ("table": [...]), a column is read from one.
    std::vector<std::string> tableNames;
    if (c.step.contains("table") && c.step["table"].is_array()) {
        for (const json& name : c.step["table"])
            if (name.is_string()) tableNames.push_back(name.get<std::string>());
        if (tableNames.empty()) return c.Fail("\"table\" lists no table names");
        if (c.step.contains("column")) return c.Fail("a column is read from one table, not from a list");
    } else {
        tableNames.push_back(Field(c.step, "table"));
    }
    std::string tableName = tableNames.front();
    for (size_t i = 1; i < tableNames.size(); ++i) tableName += ", " + tableNames[i];
    std::vector<engine::DbEntity*> rows;
    engine::DbTable* table = nullptr;
    for (const std::string& name : tableNames) {
        table = engine::TableDatabase::Instance().TableByName(name);
        if (!table) return c.Fail("the database has no table " + name);
        std::string error;
        std::vector<engine::DbEntity*> found = MatchingRows(*table, c.step.value("where", json::object()), error);
        if (!error.empty()) return c.Fail(error);
        rows.insert(rows.end(), found.begin(), found.end());
    }
    std::string where = c.step.value("where", json::object()).dump();
    if (!c.step.contains("column")) {
        std::string why;
        if (!CompareNumber(static_cast<double>(rows.size()), c.step.contains("count") ? json{{"equals", c.step["count"]}} : c.step, why, &c.session))
            return c.Fail("the rows of " + tableName + " where " + where + ": their count " + why);
        return StepState::Passed;
    }
    if (rows.empty()) return c.Fail("no row of " + tableName + " where " + where);
    std::string columnName = Field(c.step, "column");
    engine::DbColumn* column = table->FindColumn(columnName);
    if (!column) return c.Fail("table " + tableName + " has no column '" + columnName + "'");
    json got = CellJson(*column, rows.front()->RowIndex());
    std::string why;
    bool same = false;
    if (c.step.contains("length")) {  // a list's length, whatever it holds
        if (!got.is_array()) return c.Fail(tableName + "." + columnName + " where " + where + " is " + got.dump() + ", not a list");
        same = CompareNumber(static_cast<double>(got.size()), json{{"equals", c.step["length"]}}, why);
    } else if (got.is_number()) {
        same = CompareNumber(got.get<double>(), c.step, why, &c.session);
    } else {
        same = got == c.step.value("equals", json());
        if (!same) why = "is " + got.dump() + ", expected " + c.step.value("equals", json()).dump();
    }
    if (!same) return c.Fail(tableName + "." + columnName + " where " + where + " " + why);
    return StepState::Passed;
}

// The events of the analytics log in the data folder named `event`, with `parameters` among theirs.
int CountAnalytics(const std::string& event, const json& parameters) {
    std::ifstream in(engine::JsonLinesAnalytics::EventsPath());
    int count = 0;
    for (std::string line; std::getline(in, line);) {
        json entry = json::parse(line, nullptr, false);
        if (entry.is_discarded() || entry.value("event", std::string()) != event) continue;
        bool all = true;
        for (auto& [name, value] : parameters.items())
            all = all && entry.contains("parameters") && entry["parameters"].value(name, json()) == value;
        count += all;
    }
    return count;
}

// "keep_number": keeps under "as" an account value ("account") or the number the active text
// of an object shows ("text_of", "Path/To/Text"), for a later comparison's "$name".
StepState KeepNumber(StepContext& c) {
    const std::string as = Field(c.step, "as");
    double number = 0;
    if (c.step.contains("account")) {
        std::string key = Field(c.step, "account");
        auto found = AccountValues().find(key);
        if (found == AccountValues().end()) return c.Fail("the account has no value '" + key + "'");
        number = (UserInfoDatabase::Instance().*(found->second))();
    } else if (c.step.contains("text_of")) {
        std::string name = Field(c.step, "text_of");
        engine::SceneObject* object = FindActiveObject(c.engine, name);
        engine::Text* text = object ? object->GetComponent<engine::Text>() : nullptr;
        if (!text) return c.Fail("no active text '" + name + "'");
        if (!NumberOfText(text->text(), number)) return c.Fail("text '" + name + "' shows \"" + text->text() + "\", no number");
    } else {
        return c.Fail("keep_number needs \"account\" or \"text_of\"");
    }
    c.session.keptNumbers[as] = number;
    return StepState::Passed;
}

// "set_account": sets an account value ("value", "to") through the save's database and saves.
StepState SetAccount(StepContext& c) {
    std::string key = Field(c.step, "value");
    auto found = AccountSetters().find(key);
    if (found == AccountSetters().end()) return c.Fail("the account value '" + key + "' cannot be set");
    if (!c.step.contains("to") || !c.step["to"].is_number_integer()) return c.Fail("set_account needs a whole number \"to\"");
    found->second(c.step["to"].get<int>());
    UserInfoDatabase::Instance().Save();
    return StepState::Passed;
}

// Puts `c.tap.point` on the button once a tap can reach it and it has stopped moving (a popup
// growing in): Running while it moves, a failure when it is missing, off or covered, Done when
// the finger may come down.
StepState AimAtStillButton(StepContext& c, engine::Button* button, const std::string& name) {
    if (!button) return c.Fail("no active button '" + name + "'");
    if (!button->IsInteractable()) return c.Fail("button '" + name + "' is not interactable");
    std::string why;
    glm::vec2 p;
    if (!ButtonTapPoint(*button, p, why)) return c.Fail("button '" + name + "' " + why);
    bool still = c.tap.aimed > 0 && p == c.tap.point;
    c.tap.point = p;
    if (!still) {
        constexpr int64_t kSettleFrames = 120;
        if (c.tap.aimed++ >= kSettleFrames) return c.Fail("button '" + name + "' kept moving for " + std::to_string(kSettleFrames) + " frames");
        return StepState::Running;
    }
    return StepState::Done;
}

// "press" on a named button: a player's tap, down on one frame and up on the next, through the
// canvas's pointer path, so whatever covers the button takes the tap and the step says so.
StepState TapButton(StepContext& c) {
    std::string name = Field(c.step, "button");
    return TapOn(c, c.tap.down ? nullptr : FindActiveButton(c.engine, name), name);
}

// "double_tap": two quick taps on the named button, each a finger down and up within one frame,
// the second `gap` frames after the first (0: the same frame, where the pointer sees one tap).
// The first needs a pressable button, as "press" does; the second lands on the same point
// whatever the first did to the button, so the game, not the script, must refuse it.
StepState DoubleTap(StepContext& c) {
    const int64_t gap = std::max<int64_t>(0, c.step.value("gap", int64_t{1}));
    auto tap = [&c] {
        glm::vec2 p = c.tap.point;
        c.session.platform.Queue([p] {
            engine::Input::PointerDown(p);
            engine::Input::PointerUp(p);
        });
    };
    if (c.phase == 1) {
        if (c.frame - c.mark < gap) return StepState::Running;
        tap();
        return StepState::Done;
    }
    std::string name = Field(c.step, "button");
    if (StepState aim = AimAtStillButton(c, FindActiveButton(c.engine, name), name); aim != StepState::Done) return aim;
    tap();
    c.phase = 1;
    c.mark = c.frame;
    if (gap == 0) {
        tap();
        return StepState::Done;
    }
    return StepState::Running;
}

// ---- every text on the screen ----

// Whether a text reads as words (a letter of any script), not only numbers and signs.
bool HasWords(const std::string& text) {
    for (unsigned char ch : text)
        if (std::isalpha(ch) || ch >= 0x80) return true;
    return false;
}

// Every text drawn on the screen now (active, not faded out, inside the screen and its clip),
// by where it sits ("Canvas/.../Name"), in drawing order.
json ScreenTexts() {
    std::vector<engine::UiNode> nodes;
    engine::UiSystem::CollectAll(nodes);
    json texts = json::object();
    for (const engine::UiNode& node : nodes) {
        auto* text = dynamic_cast<engine::Text*>(node.graphic);
        if (!text || !text->IsActiveAndEnabled() || text->text().empty()) continue;
        if (node.alpha * text->color().a < 0.05f) continue;
        engine::RectTransform* rect = text->rectTransform();
        if (!rect) continue;
        glm::vec4 middle = node.toScreen * glm::vec4(rect->Rect().Center(), 0, 1);
        glm::vec2 at(middle.x, middle.y);
        if (at.x < 0 || at.y < 0 || at.x > 1080 || at.y > 1920) continue;
        if (node.clipped && !node.clip.Contains(at)) continue;
        texts[ObjectPath(text->Owner())].push_back(text->text());
    }
    return texts;
}

// "expect_texts": every worded text kept under "from" that is on the screen again now reads
// otherwise ("changed": true, the default) or the same ("changed": false); a kept text that is
// not on the screen now fails too, so nothing passes unseen.
StepState ExpectTexts(StepContext& c) {
    std::string from = Field(c.step, "from");
    auto kept = c.session.keptTexts.find(from);
    if (kept == c.session.keptTexts.end()) return c.Fail("no texts were kept as \"" + from + "\"");
    bool changed = c.step.value("changed", true);
    // Texts that read the same in every language by design (a timer's "0h 0m 0s"), by the end
    // of their path.
    std::vector<std::string> excepted = c.step.value("except", std::vector<std::string>());
    auto isExcepted = [&excepted](const std::string& path) {
        for (const std::string& end : excepted)
            if (path.size() >= end.size() && path.compare(path.size() - end.size(), end.size(), end) == 0) return true;
        return false;
    };
    json now = ScreenTexts();
    std::vector<std::string> wrong;
    int compared = 0;
    for (auto& [path, texts] : kept->second.items()) {
        for (size_t i = 0; i < texts.size(); ++i) {
            std::string before = texts[i].get<std::string>();
            if (!HasWords(before) || isExcepted(path)) continue;
            ++compared;
            if (!now.contains(path) || i >= now[path].size()) {
                wrong.push_back("'" + path + "' (\"" + before + "\") is not shown");
                continue;
            }
            std::string after = now[path][i].get<std::string>();
            if ((after != before) != changed) wrong.push_back("'" + path + "' shows \"" + after + "\"");
        }
    }
    if (compared == 0) return c.Fail("the texts kept as \"" + from + "\" hold no words");
    if (!wrong.empty()) {
        std::string list;
        for (size_t i = 0; i < wrong.size() && i < 6; ++i) list += (i ? "; " : "") + wrong[i];
        if (wrong.size() > 6) list += "; and " + std::to_string(wrong.size() - 6) + " more";
        return c.Fail(std::to_string(wrong.size()) + " of " + std::to_string(compared) + " texts kept as \"" + from + "\" " +
                      (changed ? "did not change" : "changed") + ": " + list);
    }
    return StepState::Passed;
}

// ---- the hand ----

// "play_card": the deck opened by its button if it is closed, the card of "slot" (the first
// card in the hand unless given) dragged up past the panel's line and let go; it must be played
// ("USE_CARD") within "frames" (120) of the release.
StepState PlayCard(StepContext& c) {
    CardManager* hand = CardManager::Instance();
    if (!hand) return c.Fail("no card hand in this scene");
    int slot = c.step.value("slot", -1);
    if (slot < 0)
        for (int i = 0; i < CardManager::MAX_CARD_COUNT && slot < 0; ++i)
            if (CardView* card = hand->SlotCard(i); card && card->Owner().ActiveInHierarchy()) slot = i;
    CardView* card = hand->SlotCard(slot);
    if (c.phase < 3 && (!card || !card->Owner().ActiveInHierarchy())) return c.Fail("no card in slot " + std::to_string(slot));
    CardDeckWrapperView* deck = c.engine.Scenes().ActiveScene()->FindObjectOfType<CardDeckWrapperView>();
    switch (c.phase) {
        case 0:  // open the deck with a tap on its button
            if (deck && (!deck->IsOpen() || c.tap.down)) {
                CardDeckButton* button = c.engine.Scenes().ActiveScene()->FindObjectOfType<CardDeckButton>();
                engine::Button* b = button && button->Owner().ActiveInHierarchy() ? button->m_Button.Get() : nullptr;
                if (TapOn(c, b, b ? b->Owner().Name() : std::string("card deck button")) != StepState::Done) return StepState::Running;
            }
            c.phase = 1;
            c.mark = c.frame;
            return StepState::Running;
        case 1: {  // the panel slides up, then the finger lands on the card
            if (c.frame - c.mark < 40) return StepState::Running;
            engine::RectTransform* rect = card->Owner().GetComponent<engine::RectTransform>();
            if (!rect) return c.Fail("the card in slot " + std::to_string(slot) + " has no rectangle");
            c.point = RectMiddle(*rect);
            glm::vec2 p = c.point;
            c.session.platform.Queue([p] { engine::Input::PointerDown(p); });
            c.phase = 2;
            c.mark = c.frame;
            return StepState::Running;
        }
        case 2: {  // up past the line over 12 frames, then let go
            int64_t t = c.frame - c.mark;
            glm::vec2 to(c.point.x, 1000.f);
            if (t <= 12) {
                glm::vec2 p = c.point + (to - c.point) * (float(t) / 12.f);
                c.session.platform.Queue([p] { engine::Input::PointerMove(p); });
                return StepState::Running;
            }
            c.session.platform.Queue([to] { engine::Input::PointerUp(to); });
            c.phase = 3;
            c.mark = c.frame;
            c.point = glm::vec2(float(c.session.eventCounts["USE_CARD"]), 0.f);
            return StepState::Running;
        }
        default: {
            if (float(c.session.eventCounts["USE_CARD"]) > c.point.x) return StepState::Done;
            if (c.frame - c.mark >= c.step.value("frames", int64_t{120}))
                return c.Fail("the card in slot " + std::to_string(slot) + " was not played (not enough mana, or blocked)");
            return StepState::Running;
        }
    }
}

CardSelectionViewController* CardChoice(engine::Engine& engine) {
    engine::Scene* scene = engine.Scenes().ActiveScene();
    return scene ? Lookups().cardChoices.First() : nullptr;
}

}  // namespace

engine::Button* FindActiveButton(engine::Engine& engine, const std::string& name) {
    engine::SceneObject* object = FindActiveObject(engine, name);
    return object ? object->GetComponent<engine::Button>() : nullptr;
}

bool ButtonShown(engine::Button& button) {
    engine::RectTransform* rect = button.Owner().GetComponent<engine::RectTransform>();
    if (!rect) return false;
    auto corners = rect->WorldCorners();
    glm::vec2 size = glm::abs(glm::vec2(corners[2] - corners[0]));
    return size.x >= 1.f && size.y >= 1.f;
}

StepState TapOnceReachable(StepContext& c, engine::Button* button, const std::string& name, int64_t grace) {
    if (!c.tap.down && button && c.tap.waited < grace) {
        glm::vec2 ignored;
        std::string why;
        if (!ButtonTapPoint(*button, ignored, why)) {
            ++c.tap.waited;
            c.tap.aimed = 0;
            return StepState::Running;
        }
    }
    return TapOn(c, button, name);
}

StepState TapOn(StepContext& c, engine::Button* button, const std::string& name) {
    if (c.tap.down) {  // the finger lifts where it came down, whatever moved since
        glm::vec2 p = c.tap.point;
        c.session.platform.Queue([p] { engine::Input::PointerUp(p); });
        c.tap = {};
        return StepState::Done;
    }
    if (StepState aim = AimAtStillButton(c, button, name); aim != StepState::Done) return aim;
    glm::vec2 p = c.tap.point;
    c.session.platform.Queue([p] { engine::Input::PointerDown(p); });
    c.tap.down = true;
    return StepState::Running;
}

bool CardChoiceWaiting(engine::Engine& engine) {
    CardSelectionViewController* choice = CardChoice(engine);
    if (!choice) return false;
    // Up means shown and taking presses: a hidden choice keeps its objects.
    for (engine::Button* b : {choice->m_ButtonSelect.Get(), choice->m_ButtonUseImmediately.Get(), choice->m_ButtonClose.Get()}) {
        engine::RectTransform* rect = b && b->Owner().ActiveInHierarchy() ? b->Owner().GetComponent<engine::RectTransform>() : nullptr;
        engine::Graphic* hit = rect ? engine::UiSystem::Raycast(RectMiddle(*rect)) : nullptr;
        for (engine::SceneObject* o = hit ? &hit->Owner() : nullptr; o; o = o->Parent())
            if (o == &b->Owner()) return true;
    }
    return false;
}

StepState ChooseCard(StepContext& c, int slot, const std::string& answer, int firstPhase) {
    CardSelectionViewController* choice = CardChoice(c.engine);
    if (!choice) return c.Fail("no card choice in this scene");
    if (c.phase < firstPhase) c.phase = firstPhase;
    int step = c.phase - firstPhase;
    if (step == 0) {  // the buttons come up after the candidates
        if (!CardChoiceWaiting(c.engine)) return StepState::Running;
        // A refused answer tries the next candidate (a full hand takes only one it can pay for now).
        CardView* card = choice->Candidate((slot + c.attempt) % 3);
        if (card && card->Owner().ActiveInHierarchy()) {
            engine::RectTransform* rect = card->Owner().GetComponent<engine::RectTransform>();
            if (!rect) return c.Fail("the candidate card has no rectangle");
            glm::vec2 p = RectMiddle(*rect);
            // A candidate still fading in lets the press through to the dimmed screen.
            engine::Graphic* hit = engine::UiSystem::Raycast(p);
            if (!hit || &hit->Owner() != &card->Owner()) return StepState::Running;
            c.point = p;
            c.session.platform.Queue([p] { engine::Input::PointerDown(p); });
        }
        c.phase = firstPhase + 1;
        return StepState::Running;
    }
    if (step == 1) {
        glm::vec2 p = c.point;
        c.session.platform.Queue([p] { engine::Input::PointerUp(p); });
        c.phase = firstPhase + 2;
        c.mark = c.frame;
        return StepState::Running;
    }
    engine::Button* button = answer == "use" ? choice->m_ButtonUseImmediately.Get()
                             : answer == "close" ? choice->m_ButtonClose.Get() : choice->m_ButtonSelect.Get();
    // Keeping into a full hand, or using without the mana, is refused: then using it now, else
    // closing is the way out.
    auto pressable = [](engine::Button* b) { return b && b->Owner().ActiveInHierarchy() && b->IsInteractable(); };
    if (!c.tap.down && !CardChoiceWaiting(c.engine) && c.frame - c.mark > 30) return StepState::Done;  // it closed by itself
    if (!pressable(button)) button = choice->m_ButtonUseImmediately.Get();
    if (!pressable(button)) button = choice->m_ButtonClose.Get();
    if (!c.tap.down && !pressable(button)) {
        if (c.frame - c.mark < 60) return StepState::Running;  // the buttons may still be fading in
        if (++c.attempt < 6) {
            c.phase = firstPhase;
            c.tap = {};
            return StepState::Running;
        }
        return c.Fail("the card choice takes no \"" + answer + "\" (its buttons cannot be pressed)");
    }
    // The answer buttons come up a moment after the pick.
    return TapOnceReachable(c, button, button ? button->Owner().Name() : answer);
}

namespace {

// ---- the outside services' stand-ins ----

StepState StandIn(StepContext& c) {
    if (c.step.contains("advert")) {
        std::string answer = Field(c.step, "advert");
        if (answer == "desktop") {
            engine::RewardedAds::Set(nullptr);
        } else {
            auto ads = std::make_shared<engine::FakeRewardedAds>();
            ads->ready = answer != "unavailable";
            ads->hasAutoResult = true;
            ads->autoResult = answer == "completed";
            if (answer != "completed" && answer != "skipped" && answer != "unavailable")
                return c.Fail("an advert answers completed, skipped, unavailable or desktop, not " + answer);
            engine::RewardedAds::Set(ads);
        }
    }
    if (c.step.contains("network")) {
        std::string answer = Field(c.step, "network");
        if (answer == "desktop") {
            engine::Network::Set(nullptr);
        } else {
            auto network = std::make_shared<engine::FakeReachability>();
            if (answer == "unreachable") network->reachability = engine::NetworkReachability::NotReachable;
            else if (answer != "reachable") return c.Fail("the network is reachable, unreachable or desktop, not " + answer);
            engine::Network::Set(network);
        }
    }
    if (c.step.contains("store")) {
        std::string answer = Field(c.step, "store");
        static const std::map<std::string, engine::FakeStore::Script> scripts = {
            {"succeeds", engine::FakeStore::Script::Succeed},
            {"fails", engine::FakeStore::Script::Fail},
            {"cancelled", engine::FakeStore::Script::Cancel},
        };
        if (answer == "desktop") {
            engine::Store::Set(nullptr);
        } else {
            auto found = scripts.find(answer);
            if (found == scripts.end()) return c.Fail("a store purchase succeeds, fails, cancelled or desktop, not " + answer);
            auto store = std::make_shared<engine::FakeStore>();
            store->next = found->second;
            engine::Store::Set(store);
        }
    }
    return StepState::Passed;
}

}  // namespace

const std::map<std::string, StepHandler>& StepKinds() {
    static const std::map<std::string, StepHandler> kinds = [] {
        std::map<std::string, StepHandler> k;
        for (auto& [name, condition] : Conditions()) k[name] = WaitFor(condition);
        // An expectation on the screen is a wait that does not wait; with "not": true it must not hold.
        k["expect_object"] = ExpectNow(Conditions().at("wait_object"));
        k["expect_text"] = ExpectNow(Conditions().at("wait_text"));
        k["expect_button"] = ExpectNow(Conditions().at("wait_button"));
        k["frames"] = [](StepContext& c) {
            return c.frame + 1 >= c.step.value("count", int64_t{1}) ? StepState::Done : StepState::Running;
        };
        k["press"] = [](StepContext& c) {
            if (c.step.contains("button")) return TapButton(c);
            glm::vec2 p;
            if (!StepPoint(c, "at", p)) return StepState::Running;
            c.session.platform.Queue([p] { engine::Input::PointerDown(p); });
            return StepState::Done;
        };
        k["double_tap"] = DoubleTap;
        k["release"] = [](StepContext& c) {
            glm::vec2 p = engine::Input::PointerPosition();
            if ((c.step.contains("at") || c.step.contains("object")) && !StepPoint(c, "at", p)) return StepState::Running;
            c.session.platform.Queue([p] { engine::Input::PointerUp(p); });
            return StepState::Done;
        };
        k["drag"] = [](StepContext& c) {
            // Down at "from", a straight move over "frames" frames, up at "to".
            int64_t frames = std::max<int64_t>(1, c.step.value("frames", int64_t{10}));
            glm::vec2 from = ReadPoint(c.step.at("from")), to = ReadPoint(c.step.at("to"));
            if (c.frame == 0) {
                c.session.platform.Queue([from] { engine::Input::PointerDown(from); });
            } else if (c.frame <= frames) {
                glm::vec2 p = from + (to - from) * (float(c.frame) / float(frames));
                c.session.platform.Queue([p] { engine::Input::PointerMove(p); });
            } else {
                c.session.platform.Queue([to] { engine::Input::PointerUp(to); });
                return StepState::Done;
            }
            return StepState::Running;
        };
        k["hold_joystick"] = [](StepContext& c) {
            // The finger lands on the stick, leans to full deflection in "dir" and stays "frames" frames.
            int64_t frames = c.step.value("frames", int64_t{60});
            engine::Scene* scene = c.engine.Scenes().ActiveScene();
            engine::Joystick* stick = scene ? scene->FindObjectOfType<engine::Joystick>() : nullptr;
            if (c.frame == 0) {
                if (!stick) return c.Fail("no active joystick");
                glm::vec2 dir = ReadPoint(c.step.at("dir"));
                if (glm::length(dir) > 0) dir = glm::normalize(dir);
                glm::vec2 base = stick->m_Center;
                // A press the canvas takes (a loading screen, a popup) never reaches the stick.
                if (engine::Graphic* cover = engine::UiSystem::Raycast(base))
                    return c.Fail("the joystick is covered by '" + cover->Owner().Name() + "'");
                c.point = base + dir * stick->m_Radius;
                c.session.platform.Queue([base] { engine::Input::PointerDown(base); });
            } else if (c.frame <= frames) {
                if (c.frame > 1 && (!stick || !stick->IsHeld())) return c.Fail("the joystick let go of the finger");
                glm::vec2 p = c.point;
                c.session.platform.Queue([p] { engine::Input::PointerMove(p); });
            } else {
                glm::vec2 p = c.point;
                c.session.platform.Queue([p] { engine::Input::PointerUp(p); });
                return StepState::Done;
            }
            return StepState::Running;
        };
        k["steer"] = [](StepContext& c) {
            const json& until = c.step.at("until");
            const Condition& condition = Conditions().at(Field(until, "do"));
            c.ownEventsOnly = true;
            return Steer(c, [&condition, &until](StepContext& cc) { return condition.holds(cc, until); }, condition.what(until));
        };
        k["play_card"] = PlayCard;
        k["choose_card"] = [](StepContext& c) {
            int64_t limit = c.step.value("frames", int64_t{600});
            if (c.frame >= limit) return c.Fail("no card choice waited for an answer within " + std::to_string(limit) + " frames");
            return ChooseCard(c, c.step.value("slot", 0), c.step.value("answer", std::string("keep")), 0);
        };
        k["background"] = [](StepContext& c) {
            c.engine.ApplicationPause(true);
            return StepState::Done;
        };
        k["foreground"] = [](StepContext& c) {
            c.engine.ApplicationPause(false);
            return StepState::Done;
        };
        k["restart"] = [](StepContext& c) {
            c.session.restart = true;
            c.session.killed = c.step.value("kill", false);
            return StepState::Done;
        };
        k["stand_in"] = StandIn;
        k["screenshot"] = [](StepContext& c) {
            if (c.frame == 0) {
                if (!c.engine.GetGraphics()) return c.Fail("nothing is drawn in this run");
                c.session.pendingShot = Field(c.step, "path");
                c.session.shotFailed = false;
                return StepState::Running;  // this frame draws and writes it
            }
            if (c.session.shotFailed) return c.Fail("the screenshot " + Field(c.step, "path") + " was not written");
            return StepState::Passed;
        };
        k["move_clock"] = [](StepContext& c) {
            c.session.clock->Advance(c.step.at("seconds").get<double>());
            return StepState::Passed;
        };
        k["expect_account"] = [](StepContext& c) {
            std::string key = Field(c.step, "value");
            auto found = AccountValues().find(key);
            if (found == AccountValues().end()) return c.Fail("the account has no value '" + key + "'");
            int got = (UserInfoDatabase::Instance().*(found->second))();
            std::string why;
            if (!CompareNumber(got, c.step, why, &c.session)) return c.Fail("account " + key + " " + why);
            return StepState::Passed;
        };
        k["keep_number"] = KeepNumber;
        k["set_account"] = SetAccount;
        k["expect_row"] = ExpectRow;
        k["keep_texts"] = [](StepContext& c) {
            c.session.keptTexts[Field(c.step, "as")] = ScreenTexts();
            return StepState::Passed;
        };
        k["expect_texts"] = ExpectTexts;
        k["expect_event"] = [](StepContext& c) {
            auto found = c.session.eventCounts.find(Field(c.step, "event"));
            int64_t got = found == c.session.eventCounts.end() ? 0 : found->second;
            std::string why;
            if (!CompareNumber(static_cast<double>(got), json{{"equals", c.step.at("count")}}, why))
                return c.Fail("event \"" + Field(c.step, "event") + "\" was broadcast " + std::to_string(got) + " times in this process, expected " + c.step["count"].dump());
            return StepState::Passed;
        };
        k["expect_analytics"] = [](StepContext& c) {
            int got = CountAnalytics(Field(c.step, "event"), c.step.value("parameters", json::object()));
            std::string why;
            if (!CompareNumber(got, c.step.contains("count") ? json{{"equals", c.step["count"]}} : json{{"at_least", 1}}, why))
                return c.Fail("analytics event \"" + Field(c.step, "event") + "\" logged " + std::to_string(got) + " times, " + why.substr(why.find("expected")));
            return StepState::Passed;
        };
        k["expect_setting"] = [](StepContext& c) {
            std::string key = Field(c.step, "key");
            const json& want = c.step.at("equals");
            if (!engine::Settings::HasKey(key)) return c.Fail("setting " + key + " is not set");
            std::string got;
            bool same = false;
            if (want.is_string()) {
                got = engine::Settings::GetString(key);
                same = got == want.get<std::string>();
            } else if (want.is_number_integer()) {
                int value = engine::Settings::GetInt(key);
                got = std::to_string(value);
                same = value == want.get<int>();
            } else {
                float value = engine::Settings::GetFloat(key);
                got = std::to_string(value);
                same = value == want.get<float>();
            }
            if (!same) return c.Fail("setting " + key + " is " + got + ", expected " + want.dump());
            return StepState::Passed;
        };
        return k;
    }();
    return kinds;
}

bool CheckStep(const json& step, std::string& error) {
    std::string kind = step.is_object() ? step.value("do", std::string()) : std::string();
    if (!StepKinds().count(kind)) {
        error = "has an unknown \"do\": \"" + kind + "\"";
        return false;
    }
    if (kind == "steer") {
        std::string until = step.contains("until") && step["until"].is_object() ? step["until"].value("do", std::string()) : std::string();
        if (!Conditions().count(until)) {
            error = "steers until \"" + until + "\", which is no wait step";
            return false;
        }
    }
    return true;
}

}  // namespace app
