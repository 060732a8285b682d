// The screenshot encoder: files that decode to the same pixels, standard
// checksums, small files for flat pictures, and clear errors for damaged ones.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "render/image/png.hpp"

namespace freshstand::render {
namespace {

// Sends synthetic pictures through the PNG encoder and back, and feeds the decoder damaged bytes.
// Picture() makes the input, either flat 8x8 blocks or noise; its generator is seeded alike on
// each call, so equal arguments give equal pixels. Rows follow one another without padding,
// channels interleaved. Failures are expected as a false result with a message in the caller's
// string.
std::vector<std::uint8_t> Picture(int w, int h, int channels, bool noisy) {
  std::mt19937 rng(7);
  std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * channels);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      for (int c = 0; c < channels; ++c) {
        // Integer division keeps the value constant within a block. At x = 17, y = 9, c = 1 it is
        // (2 + 1 + 40) * 9 = 387, which the cast to a byte reduces modulo 256 to 131.
        const int flat = (x / 8 + y / 8 + c * 40) * 9;  // blocks and gradients, like a rendered frame
        px[(static_cast<std::size_t>(y) * w + x) * channels + c] =
            static_cast<std::uint8_t>(noisy ? rng() : static_cast<unsigned>(flat));
      }
    }
  }
  return px;
}

TEST(RenderPng, DecodesToThePixelsThatWereEncoded) {
  struct Case {
    int w, h, channels;
    bool noisy;
  };
  // Sizes run from 3 bytes (1x1x3) to 180,000 (300x200x3), with both channel counts and both kinds
  // of content.
  for (const Case c : {Case{1, 1, 3, false}, Case{17, 5, 4, true}, Case{300, 200, 3, false},
                       Case{64, 64, 4, true}, Case{640, 8, 3, true}}) {
    const auto px = Picture(c.w, c.h, c.channels, c.noisy);
    Image out;
    std::string error;
    ASSERT_TRUE(DecodePng(EncodePng(c.w, c.h, c.channels, px), out, error)) << error;
    EXPECT_EQ(out.width, c.w);
    EXPECT_EQ(out.height, c.h);
    EXPECT_EQ(out.channels, c.channels);
    EXPECT_EQ(out.pixels, px) << c.w << "x" << c.h << "x" << c.channels;
  }
}

TEST(RenderPng, UsesTheStandardChecksums) {
  const char* digits = "123456789";
  // The length 9 leaves out the string's terminating zero, which would change the checksum.
  EXPECT_EQ(Crc32(reinterpret_cast<const std::uint8_t*>(digits), 9), 0xCBF43926u);
  const char* word = "Wikipedia";
  EXPECT_EQ(Adler32(reinterpret_cast<const std::uint8_t*>(word), 9), 0x11E60398u);
}

TEST(RenderPng, CompressesFlatPicturesWell) {
  const auto px = Picture(1280, 720, 3, false);
  // The raw picture is 2,764,800 bytes, so the file must stay below 138,240.
  EXPECT_LT(EncodePng(1280, 720, 3, px).size(), px.size() / 20);
}

TEST(RenderPng, ReportsDamagedFilesInsteadOfReadingThem) {
  const auto good = EncodePng(32, 16, 3, Picture(32, 16, 3, true));
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* message;
  };
  std::vector<std::uint8_t> flipped = good;
  flipped[40] ^= 0x5A;  // inside the image data: its chunk's CRC no longer matches
  // The first half keeps the signature, so decoding gets as far as a chunk whose stated length
  // exceeds the bytes left.
  std::vector<std::uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
  const std::vector<Case> cases = {
      {"not a PNG", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0}, "not a PNG file"},
      {"flipped byte", flipped, "wrong CRC"},
      {"cut short", cut, "runs past the end"},
  };
  for (const Case& c : cases) {
    Image out;
    std::string error;
    EXPECT_FALSE(DecodePng(c.bytes, out, error)) << c.what;
    // Matching a substring leaves the decoder free to add details around the message.
    EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
  }
  std::string error;
  // The 12 bytes are exactly 2 * 2 * 3, so the missing directory is what makes the write fail.
  EXPECT_FALSE(WritePng("/nonexistent-dir/shot.png", 2, 2, 3, std::vector<std::uint8_t>(12), error));
  EXPECT_NE(error.find("/nonexistent-dir/shot.png"), std::string::npos) << error;
}

}  // namespace
}  // namespace freshstand::render
