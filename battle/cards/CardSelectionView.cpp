#include "battle/cards/CardSelectionView.h"

#include "engine/core/SceneObject.h"

void CardSelectionView::Init(CardPtr card, int) {
    m_Card = std::move(card);
    if (!m_RectTransform) m_RectTransform.Reset(GetComponent<engine::RectTransform>());
    if (m_Remembered) return;
    if (engine::RectTransform* rt = m_RectTransform.Get()) {
        m_AnchoredPosition = rt->AnchoredPosition();
        m_SizeDelta = rt->SizeDelta();
        m_Remembered = true;
    }
}

void CardSelectionView::Show(bool value) { Owner().SetActive(value); }

void CardSelectionView::RecoverTransform() {
    engine::RectTransform* rt = m_RectTransform.Get();
    if (!rt || !m_Remembered) return;
    rt->SetSizeDelta(m_SizeDelta);
    rt->SetAnchoredPosition(m_AnchoredPosition);
}
