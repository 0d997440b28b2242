/*
 * Shows and hides a busy indicator on events from the bus and gives up after a time-out. Show
 * starts a tween sequence that waits and then hides the view, while Tick pauses that sequence
 * whenever the store is waiting for the player. The bus listeners capture this, so OnRemoved must
 * take both off again.
 */
#include "foundation/views/IndicatorView.h"

#include "engine/services/Store.h"
#include "foundation/EventManager.h"
#include "foundation/views/ToastMessage.h"

using namespace engine;

void IndicatorView::OnCreated() {
    VoView::OnCreated();
    auto& bus = EventManager::Instance();
    bus.Listen("INDICATOR_VIEW_SHOW", AnyRef(this), [this](const std::string&, const AnyRef&, const BoxedValue&) { Show(true); });
    bus.Listen("INDICATOR_VIEW_HIDE", AnyRef(this), [this](const std::string&, const AnyRef&, const BoxedValue&) {
        m_IndicatorSeq.Kill();
        m_IndicatorSeq = Sequence();
        Show(false);
    });
}

void IndicatorView::OnRemoved() {
    VoView::OnRemoved();
    auto& bus = EventManager::Instance();
    bus.Unlisten("INDICATOR_VIEW_SHOW", AnyRef(this));
    bus.Unlisten("INDICATOR_VIEW_HIDE", AnyRef(this));
}

void IndicatorView::Show(bool value) {
    VoView::Show(value);
    // Only one time-out is ever pending: the newest show's.
    m_IndicatorSeq.Kill();
    m_IndicatorSeq = Sequence();
    // A new sequence starts out running, so the flag restarts at false; if the store is still
    // waiting, the next Tick sees a difference and pauses it.
    m_HeldForPlayer = false;
    if (!value) return;
    m_IndicatorSeq = Tweens::NewSequence()
                         .AppendInterval(kTimeout)
                         .AppendCallback([this] {
                             if (ToastMessage* t = ToastMessage::Instance()) t->ShowWithLocalizedKey("NETWORK_CANT_ACCESS", 1.f);
                             Show(false);
                         })
                         .SetTarget(this);
}

void IndicatorView::Tick() {
    if (!m_IndicatorSeq.IsActive()) return;
    const bool held = engine::Store::Get().AwaitingPlayer();
    // Acts only on a change. A dialog opened after 5 s and left open for a minute still leaves
    // about 10 s of the time-out once it closes.
    if (held == m_HeldForPlayer) return;
    m_HeldForPlayer = held;
    if (held) m_IndicatorSeq.Pause();
    else m_IndicatorSeq.Play();
}
