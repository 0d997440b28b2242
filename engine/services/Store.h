#pragma once
// The platform's store for paid products. This build has no payment service at all: on the
// desktop `DesktopStore` is a pretend store that asks the player to confirm in a modal overlay,
// charges nothing and sends nothing anywhere; it only keeps the owned non-consumables in the
// data folder so that a restore can report them. Tests script `FakeStore`.
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace engine {

class Graphics;

struct StoreProduct {
    std::string id;
    bool consumable = true;
    std::string titleKey;  // localization key of the product's name
    std::string price;     // the pretend price as shown, e.g. "$0.99"
};

// The products of "assets/data/store_products.json"; a malformed file or row is logged and
// skipped, so the list may be empty but never throws.
std::vector<StoreProduct> LoadStoreProducts(const std::string& assetPath = "data/store_products.json");
std::vector<StoreProduct> ParseStoreProducts(const std::string& jsonText);

struct StoreTransaction {
    enum class Result { Success, Failure, Cancelled };
    Result result = Result::Cancelled;
    std::string productId;
    std::string transactionId;  // success only
    std::string reason;         // failure only
};

// The words of the purchase dialog, localized by the caller (the engine knows no languages).
struct StoreDialogTexts {
    std::string productName;
    std::string priceLine;  // e.g. "Price: $0.99"
    std::string notice;     // that no money is charged and nothing is sent
    std::string confirm;
    std::string cancel;
};

class IStore {
public:
    virtual ~IStore() = default;
    virtual const std::vector<StoreProduct>& Products() const = 0;
    const StoreProduct* FindProduct(const std::string& id) const;
    // `done` runs exactly once, on the main thread, with success (id and transaction id),
    // failure (reason) or cancel.
    virtual void Purchase(const std::string& productId, const StoreDialogTexts& texts,
                          std::function<void(const StoreTransaction&)> done) = 0;
    // The non-consumables this player owns; `error` empty when the store answered.
    virtual void Restore(std::function<void(const std::vector<std::string>& ids, const std::string& error)> done) = 0;
    // True while an open purchase waits on the player (a dialog to answer) rather than on the
    // store itself: nothing is slow then, so busy time-outs hold.
    virtual bool AwaitingPlayer() const { return false; }
    // Receives a transaction that arrives while no purchase request waits for it.
    void SetListener(std::function<void(const StoreTransaction&)> listener) { m_Listener = std::move(listener); }

protected:
    void DeliverUnrequested(const StoreTransaction& t) const {
        if (m_Listener) m_Listener(t);
    }

private:
    std::function<void(const StoreTransaction&)> m_Listener;
};

class DesktopStore : public IStore {
public:
    DesktopStore();
    explicit DesktopStore(std::vector<StoreProduct> products) : m_Products(std::move(products)) {}

    const std::vector<StoreProduct>& Products() const override { return m_Products; }
    void Purchase(const std::string& productId, const StoreDialogTexts& texts,
                  std::function<void(const StoreTransaction&)> done) override;
    void Restore(std::function<void(const std::vector<std::string>& ids, const std::string& error)> done) override;

    // "<data folder>/store_owned.json": the owned non-consumables, written atomically.
    static std::string OwnedFilePath();
    std::set<std::string> Owned() const;

    bool Showing() const { return m_Showing; }
    bool AwaitingPlayer() const override { return m_Showing; }
    // One frame of the dialog: reads the pointer and keys (which it then takes away from the
    // game); Escape or Cancel cancels, Confirm completes. Returns true while it shows.
    bool Update();
    void Confirm();
    void Cancel();
    void Draw(Graphics& graphics) const;
    // The buttons in canvas units (origin bottom-left), for input and tests.
    static bool InConfirmButton(float x, float y, float canvasHeight);
    static bool InCancelButton(float x, float y, float canvasHeight);

    // Whether a player can answer the dialog; unset: not when the engine runs headless.
    std::optional<bool> interactive;

private:
    bool Interactive() const;
    void Close(StoreTransaction t);
    std::vector<StoreProduct> m_Products;
    bool m_Showing = false;
    std::string m_ProductId;
    StoreDialogTexts m_Texts;
    std::function<void(const StoreTransaction&)> m_Done;
    int m_Serial = 0;
};

// Does what a test says. Each purchase answers with `next` at once, or waits for `Finish`
// when `next` is Hold; `duplicate` delivers a success twice; an id outside the products fails.
class FakeStore : public IStore {
public:
    enum class Script { Succeed, Fail, Cancel, Hold };
    FakeStore();  // the game's product list
    explicit FakeStore(std::vector<StoreProduct> products) : m_Products(std::move(products)) {}

    const std::vector<StoreProduct>& Products() const override { return m_Products; }
    void Purchase(const std::string& productId, const StoreDialogTexts& texts,
                  std::function<void(const StoreTransaction&)> done) override;
    void Restore(std::function<void(const std::vector<std::string>& ids, const std::string& error)> done) override;
    // Answers the held purchase.
    void Finish(StoreTransaction::Result result, const std::string& reason = "");
    // A transaction no request waits for (the platform replaying an unfinished one).
    void Deliver(const StoreTransaction& t) const { DeliverUnrequested(t); }
    bool Holding() const { return static_cast<bool>(m_Held); }
    // A held purchase stands for a dialog the player has not answered yet.
    bool AwaitingPlayer() const override { return holdIsPlayer && Holding(); }

    Script next = Script::Succeed;
    bool duplicate = false;
    bool holdIsPlayer = false;
    std::string failReason = "payment declined";
    std::vector<std::string> owned;  // what Restore reports
    std::string restoreError;
    int purchases = 0;
    int restores = 0;
    StoreDialogTexts lastTexts;

private:
    StoreTransaction Make(StoreTransaction::Result result, const std::string& reason);
    std::vector<StoreProduct> m_Products;
    std::string m_HeldId;
    std::function<void(const StoreTransaction&)> m_Held;
    int m_Serial = 0;
};

class Store {
public:
    static IStore& Get();
    // None puts a fresh desktop store in place (made on the next Get).
    static void Set(std::shared_ptr<IStore> store);
    // The desktop store when it is the one in place (the overlay system steps it), else none.
    static DesktopStore* Desktop();
};

}  // namespace engine
