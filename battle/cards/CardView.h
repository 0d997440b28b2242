#pragma once
// The view of one card.
#include "engine/core/Component.h"

class CardView : public engine::ComponentT<CardView> {};
