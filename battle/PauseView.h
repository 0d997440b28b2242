#pragma once
// The pause screen: the cards used in this run and the way back to the lobby.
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
    }

    engine::Ref<VoView> m_UsedCardView;
};
