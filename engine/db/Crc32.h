#pragma once
// CRC-32 (IEEE 802.3, the polynomial of zip and PNG), for the save block's trailer.
#include <cstddef>
#include <cstdint>

namespace engine {
uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0);
}
