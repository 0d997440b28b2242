#pragma once
// The pause screen: the cards used in this run and the way back to the lobby.
#include "engine/ui/Canvas.h"
#include "foundation/views/VoView.h"

class PauseView : public engine::ComponentT<PauseView, VoView> {
public:
    void Show(bool value) override;
    // Asks "INGAME_PAUSE_GO_LOBBY"; OK leaves the run without a result.
    void GoToLobby();

    template <class V>
    void Fields(V& v) {
        VoView::Fields(v);
        v("m_UsedCardView", m_UsedCardView);
        v("m_HintCanvas", m_HintCanvas);
    }

    engine::Ref<VoView> m_UsedCardView;
    // The stage hints: a hint standing still at time scale 0 would lie over the pause screen's
    // title and cards, so the canvas is off while paused and shows it again on the way back.
    engine::Ref<engine::Canvas> m_HintCanvas;
};
