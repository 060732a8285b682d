#pragma once
// PNG files without a compression library: the encoder filters each row and
// compresses with LZ77 and the fixed Huffman codes of deflate; the decoder
// reads 8-bit greyscale, RGB and RGBA images (any deflate blocks, no interlace),
// enough for screenshots and for checking them in tests.

#include <cstdint>
#include <string>
#include <vector>

namespace freshstand::render {

struct Image {
  int width = 0;
  int height = 0;
  int channels = 0;                  // 3 RGB, 4 RGBA (greyscale files decode as RGB)
  std::vector<std::uint8_t> pixels;  // rows top-down
};

// `channels` 3 or 4; `pixels` rows top-down.
std::vector<std::uint8_t> EncodePng(int width, int height, int channels,
                                    const std::vector<std::uint8_t>& pixels);
bool WritePng(const std::string& path, int width, int height, int channels,
              const std::vector<std::uint8_t>& pixels, std::string& error);

bool DecodePng(const std::vector<std::uint8_t>& file, Image& out, std::string& error);
bool ReadPng(const std::string& path, Image& out, std::string& error);

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);
std::uint32_t Adler32(const std::uint8_t* data, std::size_t size);

}  // namespace freshstand::render
