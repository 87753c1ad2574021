/*
 * Builds a small valid PNG in memory for tests. MakePng lays out unfiltered RGBA rows, wraps them
 * in a zlib stream holding a single stored block with an Adler-32 trailer, and writes IHDR, IDAT
 * and IEND chunks through PutChunk. PutChunk in turn uses PutBigEndian and the PNG CRC-32.
 */
#ifndef CEF_TESTS_PNG_FIXTURE_H_
#define CEF_TESTS_PNG_FIXTURE_H_

#include <cstdint>
#include <string>
#include <vector>

namespace views_test {

inline uint32_t Crc32(const uint8_t* data, size_t size) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    // Reflected CRC-32, one bit per step. 0u - (crc & 1u) is all ones when the low bit is set and
    // zero otherwise, so the polynomial is XORed in without branching.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

inline void PutBigEndian(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(value >> shift));
}

inline void PutChunk(std::vector<uint8_t>& out, const char* type,
                     const std::vector<uint8_t>& data) {
  PutBigEndian(out, static_cast<uint32_t>(data.size()));
  std::vector<uint8_t> typed(type, type + 4);
  typed.insert(typed.end(), data.begin(), data.end());
  out.insert(out.end(), typed.begin(), typed.end());
  // The CRC covers type and data but not the length field, as PNG requires.
  PutBigEndian(out, Crc32(typed.data(), typed.size()));
}

// An RGBA PNG of |width| × |height| whose pixel (x, y) is (x*40, y*40, 200,
// 255), compressed with stored (uncompressed) deflate blocks.
inline std::vector<uint8_t> MakePng(int width, int height) {
  std::vector<uint8_t> raw;
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);  // no filter
    for (int x = 0; x < width; ++x) {
      // Channels are truncated to a byte, so from x = 7 onward they wrap; for example 7*40 = 280
      // becomes 24.
      raw.insert(raw.end(), {uint8_t(x * 40), uint8_t(y * 40), 200, 255});
    }
  }
  // A stored block's length is a 16-bit little-endian value followed by its complement. raw.size()
  // must stay at most 65535; for example 2×2 gives 2 rows × (1 + 2*4) = 18 bytes.
  std::vector<uint8_t> zlib = {0x78,
                               0x01,
                               0x01,
                               uint8_t(raw.size()),
                               uint8_t(raw.size() >> 8),
                               uint8_t(~raw.size()),
                               uint8_t(~raw.size() >> 8)};
  zlib.insert(zlib.end(), raw.begin(), raw.end());
  // Adler-32 of the uncompressed bytes, stored big-endian after the block as zlib requires.
  uint32_t a = 1, b = 0;
  for (uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  PutBigEndian(zlib, (b << 16) | a);

  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  std::vector<uint8_t> header;
  PutBigEndian(header, uint32_t(width));
  PutBigEndian(header, uint32_t(height));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", zlib);
  PutChunk(png, "IEND", {});
  return png;
}

}  // namespace views_test

#endif  // CEF_TESTS_PNG_FIXTURE_H_
