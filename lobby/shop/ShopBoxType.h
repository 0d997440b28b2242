#pragma once
// What a shop box holds; the numbers are stored with the analytics and carried by the box events.
namespace Shop {
enum class BoxType { FREE = 0, SILVER = 1, GOLD = 2, CARD = 3, CARD_5 = 4 };
}  // namespace Shop
