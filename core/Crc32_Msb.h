#pragma once

#include <cstdint>

// CRC-32 with polynomial 0x04C11DB7 taken most significant bit first, start
// 0xFFFFFFFF, no reflection, final complement. Pack directories store it
// for every blob; equal contents are recognised by it before comparing bytes.
uint32_t Crc32_Msb(const void *bytes, uint32_t length);
