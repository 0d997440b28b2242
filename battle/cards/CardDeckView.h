#pragma once
// The row of dots that shows how many cards are available, and the panel holding the deck.
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

class CardDeckView : public engine::ComponentT<CardDeckView> {
public:
    void SetCount(int count) { m_Count = count; }
    int m_Count = 0;
};

class CardDeckWrapperView : public engine::ComponentT<CardDeckWrapperView> {
public:
    void Activate(bool value) { Owner().SetActive(value); }
};
