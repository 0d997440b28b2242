/*
 * Reads the product list and carries a purchase from request to a single transaction result. In
 * the desktop store, Purchase either refuses at once or opens a dialog; Update then turns input
 * into Confirm or Cancel, and both end in Close, which hands the result to the stored callback.
 * Confirming a non-consumable also adds it to the owned file, which Purchase and Restore read
 * back. The fake store follows the same path with scripted answers. A lazily made process-wide
 * pointer selects the store in use.
 */
#include "engine/services/Store.h"

#include <SDL.h>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/platform/Assets.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Files.h"
#include "engine/platform/Input.h"
#include "engine/platform/Log.h"
#include "engine/render/CanvasRenderer.h"
#include "engine/render/Graphics.h"

namespace engine {

// Parses without exceptions, so broken text ends in the same error as a wrong layout. Rows keep
// their order and duplicates are not removed. A row of just {"id": "x"} becomes a consumable with
// an empty title key and price.
std::vector<StoreProduct> ParseStoreProducts(const std::string& jsonText) {
    std::vector<StoreProduct> out;
    auto j = nlohmann::json::parse(jsonText, nullptr, false);
    const nlohmann::json* rows = nullptr;
    if (j.is_object() && j.contains("products")) rows = &j["products"];
    if (!rows || !rows->is_array()) {
        Log::Error("Store - the product list is not {\"products\": [...]}");
        return out;
    }
    for (const auto& row : *rows) {
        if (!row.is_object() || !row.contains("id") || !row["id"].is_string() || row["id"].get<std::string>().empty()) {
            Log::Warning("Store - a product row without an id is skipped");
            continue;
        }
        StoreProduct p;
        p.id = row["id"].get<std::string>();
        p.consumable = row.value("consumable", true);
        p.titleKey = row.value("title", std::string());
        p.price = row.value("price", std::string());
        out.push_back(std::move(p));
    }
    return out;
}

std::vector<StoreProduct> LoadStoreProducts(const std::string& assetPath) {
    auto text = Assets::LoadText(assetPath);
    if (!text) {
        Log::Error("Store - no product list at " + assetPath);
        return {};
    }
    return ParseStoreProducts(*text);
}

// A linear search in which the first of several equal ids wins. The pointer refers into the
// store's own list, so it is valid only as long as that list is unchanged.
const StoreProduct* IStore::FindProduct(const std::string& id) const {
    for (const StoreProduct& p : Products())
        if (p.id == id) return &p;
    return nullptr;
}

// ---- desktop ----

namespace {
constexpr float kPanelW = 920.f, kPanelH = 780.f;
constexpr float kButtonW = 360.f, kButtonH = 130.f;
// Button centres relative to the canvas centre (canvas units, origin bottom-left).
constexpr float kCancelX = -210.f, kConfirmX = 210.f, kButtonY = -250.f;

// `dx` picks the button by its offset from the canvas centre. Confirm covers 30 to 390 right of
// the centre and Cancel the same span to the left, both from 315 to 185 below it, so the two
// cannot overlap. Draw uses the same constants, which keeps what is seen and what is pressed
// together.
bool InButton(float x, float y, float canvasHeight, float dx) {
    const float cx = Graphics::kReferenceWidth * 0.5f + dx, cy = canvasHeight * 0.5f + kButtonY;
    return x >= cx - kButtonW / 2 && x <= cx + kButtonW / 2 && y >= cy - kButtonH / 2 && y <= cy + kButtonH / 2;
}
}  // namespace

DesktopStore::DesktopStore() : m_Products(LoadStoreProducts()) {}

std::string DesktopStore::OwnedFilePath() { return Files::DataPath("store_owned.json"); }

std::set<std::string> DesktopStore::Owned() const {
    std::set<std::string> owned;
    auto text = Files::ReadText(OwnedFilePath());
    // No file simply means nothing has been bought yet, so this case is not logged, unlike a
    // damaged file below.
    if (!text) return owned;
    auto j = nlohmann::json::parse(*text, nullptr, false);
    if (!j.is_object() || !j.contains("owned") || !j["owned"].is_array()) {
        Log::Warning("Store - " + OwnedFilePath() + " is unreadable; no pack counts as owned");
        return owned;
    }
    for (const auto& id : j["owned"])
        if (id.is_string()) owned.insert(id.get<std::string>());
    return owned;
}

bool DesktopStore::InConfirmButton(float x, float y, float canvasHeight) { return InButton(x, y, canvasHeight, kConfirmX); }
bool DesktopStore::InCancelButton(float x, float y, float canvasHeight) { return InButton(x, y, canvasHeight, kCancelX); }

bool DesktopStore::Interactive() const {
    // An explicit setting wins over the engine's state; without a setting, having no engine counts
    // as nobody there to answer.
    if (interactive) return *interactive;
    Engine* engine = Engine::TryGet();
    return engine && !engine->Headless();
}

// The checks run in order and the first that applies decides. A request made while the dialog is
// open is refused before any member is touched, so the open purchase keeps its product and
// callback. Refusals and the headless cancel call `done` before this returns; only an opened
// dialog answers later.
void DesktopStore::Purchase(const std::string& productId, const StoreDialogTexts& texts,
                            std::function<void(const StoreTransaction&)> done) {
    StoreTransaction t;
    t.productId = productId;
    t.result = StoreTransaction::Result::Failure;
    const StoreProduct* product = FindProduct(productId);
    if (m_Showing) {
        t.reason = "pending";
    } else if (!product) {
        // Consumables never reach the owned file, so they can be bought again and again.
        t.reason = "unknown product";
    } else if (!product->consumable && Owned().count(productId)) {
        t.reason = "already owned";
    } else if (!Interactive()) {
        // Nobody can answer the dialog: a purchase nobody confirmed is a cancel.
        t.result = StoreTransaction::Result::Cancelled;
    } else {
        m_Showing = true;
        m_ProductId = productId;
        m_Texts = texts;
        // Ownership of the callback passes to the dialog, and the return below keeps the shared
        // answer at the end from running for an open purchase.
        m_Done = std::move(done);
        Log::Info("Store - the pretend purchase dialog for \"{0}\" opens", productId);
        return;
    }
    if (t.result == StoreTransaction::Result::Failure)
        Log::Warning("Store - purchase of \"{0}\" refused: {1}", productId, t.reason);
    if (done) done(t);
}

// Answers before returning, from the file as it is now. The ids come out sorted and without
// duplicates because they pass through a set. The error is always empty, even when the file was
// unreadable and the list is therefore empty.
void DesktopStore::Restore(std::function<void(const std::vector<std::string>& ids, const std::string& error)> done) {
    std::set<std::string> owned = Owned();
    std::vector<std::string> ids(owned.begin(), owned.end());
    Log::Info("Store - restore reports {0} owned product(s)", static_cast<int>(ids.size()));
    if (done) done(ids, "");
}

bool DesktopStore::Update() {
    if (!m_Showing) return false;
    const float canvasHeight = Graphics::kReferenceHeight;
    glm::vec2 p = Input::PointerPosition();
    const bool escape = Input::KeyPressed(SDLK_ESCAPE);
    const bool pressed = Input::PointerPressedThisFrame();
    // The game under the dialog gets no pointer or keys while it shows.
    Input::Reset();
    // Escape comes first, so together with a press on Confirm it still cancels. A press outside
    // both buttons leaves the dialog open.
    if (escape || (pressed && InCancelButton(p.x, p.y, canvasHeight)))
        Cancel();
    else if (pressed && InConfirmButton(p.x, p.y, canvasHeight))
        Confirm();
    return m_Showing;
}

// Ownership is written before the callback runs, so a Restore or a second Purchase made from
// inside it already sees the product. A failed write is only logged; the purchase still succeeds.
void DesktopStore::Confirm() {
    if (!m_Showing) return;
    const StoreProduct* product = FindProduct(m_ProductId);
    if (product && !product->consumable) {
        // The whole file is replaced, so the current set is read first; otherwise earlier
        // purchases would be lost.
        std::set<std::string> owned = Owned();
        owned.insert(m_ProductId);
        nlohmann::json j = {{"owned", std::vector<std::string>(owned.begin(), owned.end())}};
        if (!Files::WriteAtomic(OwnedFilePath(), j.dump(2)))
            Log::Warning("Store - " + OwnedFilePath() + " could not be written; a restore will not report \"" +
                         m_ProductId + "\"");
    }
    StoreTransaction t;
    t.result = StoreTransaction::Result::Success;
    t.productId = m_ProductId;
    // The clock value in thousandths plus a counter: 12.5 on the first confirmation gives
    // "desktop-12500-1". The counter keeps two confirmations within the same thousandth apart.
    t.transactionId = "desktop-" + std::to_string(static_cast<long long>(Clock::UtcNow() * 1000.0)) + "-" +
                      std::to_string(++m_Serial);
    Log::Info("Store - \"{0}\" confirmed (pretend transaction {1}; nothing charged, nothing sent)", m_ProductId,
              t.transactionId);
    Close(std::move(t));
}

void DesktopStore::Cancel() {
    if (!m_Showing) return;
    Log::Info("Store - the purchase of \"{0}\" was cancelled", m_ProductId);
    StoreTransaction t;
    t.result = StoreTransaction::Result::Cancelled;
    t.productId = m_ProductId;
    Close(std::move(t));
}

// The transaction comes by value and already carries the product id, which is cleared here. The
// dialog is closed and the callback moved out before the call, so the callback may open the next
// purchase without getting "pending" or having its own callback wiped.
void DesktopStore::Close(StoreTransaction t) {
    m_Showing = false;
    m_ProductId.clear();
    auto done = std::move(m_Done);
    m_Done = nullptr;
    if (done) done(t);
}

// Paints back to front, so the order of the fills matters. Without a canvas renderer the shapes
// appear but no words.
void DesktopStore::Draw(Graphics& graphics) const {
    SDL_Renderer* r = graphics.Renderer();
    if (!m_Showing || !r) return;
    const float s = graphics.CanvasScale();
    const float h = graphics.CanvasHeight();
    const float cx = Graphics::kReferenceWidth * 0.5f, cy = h * 0.5f;
    // A rectangle given by its centre in canvas units (origin bottom-left).
    auto fill = [&](float x, float y, float w, float hh, SDL_Color c) {
        // Turns a centre measured upwards into SDL's top edge measured downwards: with h 1000, y
        // 600 and a height of 200 the top is at 300 canvas units, before scaling to pixels.
        SDL_Rect out{static_cast<int>((x - w / 2) * s), static_cast<int>((h - y - hh / 2) * s), static_cast<int>(w * s),
                     static_cast<int>(hh * s)};
        SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
        SDL_RenderFillRect(r, &out);
    };
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    fill(cx, cy, Graphics::kReferenceWidth, h, {6, 8, 14, 200});
    // Twelve units larger than the panel painted over it, which leaves a border of 6 on each side.
    fill(cx, cy, kPanelW + 12, kPanelH + 12, {250, 210, 90, 255});
    fill(cx, cy, kPanelW, kPanelH, {28, 34, 52, 255});
    fill(cx + kCancelX, cy + kButtonY, kButtonW, kButtonH, {120, 124, 136, 255});
    fill(cx + kConfirmX, cy + kButtonY, kButtonW, kButtonH, {60, 170, 90, 255});
    Engine* engine = Engine::TryGet();
    CanvasRenderer* text = engine ? engine->GetSystem<CanvasRenderer>() : nullptr;
    if (!text) return;
    const Color white(1.f, 1.f, 1.f, 1.f), gold(1.f, 0.85f, 0.4f, 1.f), soft(0.8f, 0.84f, 0.92f, 1.f);
    // Every line keeps inside the panel or its button, whatever the language makes of it.
    const float lineRoom = kPanelW - 80.f, buttonRoom = kButtonW - 40.f;
    text->DrawLabel(graphics, m_Texts.productName, {cx, cy + 270.f}, 60.f, gold, true, lineRoom);
    text->DrawLabel(graphics, m_Texts.priceLine, {cx, cy + 160.f}, 50.f, white, false, lineRoom);
    // The notice may hold several lines.
    float y = cy + 40.f;
    size_t start = 0;
    // Splits at line breaks: "a\nb" draws "a", then "b" 56 units lower, and stops once `start` is
    // 4, past the size of 3. The <= lets an empty notice pass once and draw an empty line. The
    // substr stays in range because `start` is at most the size.
    while (start <= m_Texts.notice.size()) {
        size_t end = m_Texts.notice.find('\n', start);
        if (end == std::string::npos) end = m_Texts.notice.size();
        text->DrawLabel(graphics, m_Texts.notice.substr(start, end - start), {cx, y}, 38.f, soft, false, lineRoom);
        y -= 56.f;
        start = end + 1;
    }
    text->DrawLabel(graphics, m_Texts.cancel, {cx + kCancelX, cy + kButtonY}, 48.f, white, true, buttonRoom);
    text->DrawLabel(graphics, m_Texts.confirm, {cx + kConfirmX, cy + kButtonY}, 48.f, white, true, buttonRoom);
}

// ---- fake ----

FakeStore::FakeStore() : m_Products(LoadStoreProducts()) {}

// The product id comes from the held purchase, so m_HeldId must be set before this runs. Only
// successes advance the serial, and a reason is kept only for failures.
StoreTransaction FakeStore::Make(StoreTransaction::Result result, const std::string& reason) {
    StoreTransaction t;
    t.result = result;
    t.productId = m_HeldId;
    if (result == StoreTransaction::Result::Success) t.transactionId = "fake-" + std::to_string(++m_Serial);
    if (result == StoreTransaction::Result::Failure) t.reason = reason;
    return t;
}

// A second purchase during a held one fails with "pending" and leaves the held one as it was.
void FakeStore::Purchase(const std::string& productId, const StoreDialogTexts& texts,
                         std::function<void(const StoreTransaction&)> done) {
    ++purchases;
    lastTexts = texts;
    if (m_Held) {
        StoreTransaction t;
        t.result = StoreTransaction::Result::Failure;
        t.productId = productId;
        t.reason = "pending";
        if (done) done(t);
        return;
    }
    m_HeldId = productId;
    // Stored even when the answer follows at once, because Finish replies through this member.
    m_Held = std::move(done);
    if (!FindProduct(productId)) {
        Finish(StoreTransaction::Result::Failure, "unknown product");
        return;
    }
    switch (next) {
        case Script::Succeed: Finish(StoreTransaction::Result::Success); break;
        case Script::Fail: Finish(StoreTransaction::Result::Failure, failReason); break;
        case Script::Cancel: Finish(StoreTransaction::Result::Cancelled); break;
        // The callback stays in m_Held until a test calls Finish.
        case Script::Hold: break;
    }
}

// Does nothing when no callback is held, so a second Finish is harmless. An empty reason falls
// back to failReason. The member is cleared first, so a purchase made from the callback is not
// taken for pending.
void FakeStore::Finish(StoreTransaction::Result result, const std::string& reason) {
    auto done = std::move(m_Held);
    m_Held = nullptr;
    if (!done) return;
    StoreTransaction t = Make(result, reason.empty() ? failReason : reason);
    done(t);
    // The same transaction with the same id goes out twice, which lets a test check that the
    // receiver grants it once.
    if (duplicate && result == StoreTransaction::Result::Success) done(t);
}

void FakeStore::Restore(std::function<void(const std::vector<std::string>& ids, const std::string& error)> done) {
    ++restores;
    // With an error set, the ids are withheld even if `owned` has entries.
    if (done) done(restoreError.empty() ? owned : std::vector<std::string>{}, restoreError);
}

// ---- the process's store ----

namespace {
// May hold null, before the first Get or after Set with null; only Get fills it.
std::shared_ptr<IStore>& Current() {
    static std::shared_ptr<IStore> store;
    return store;
}
}  // namespace

IStore& Store::Get() {
    // Made on first use, so a run that never buys never reads the product list.
    if (!Current()) Current() = std::make_shared<DesktopStore>();
    return *Current();
}
void Store::Set(std::shared_ptr<IStore> store) { Current() = std::move(store); }
// A cast of null gives null, so the per-frame callers do not create a store just by asking for it.
DesktopStore* Store::Desktop() { return dynamic_cast<DesktopStore*>(Current().get()); }

}  // namespace engine
