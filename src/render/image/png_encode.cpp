/*
 * Writes RGB or RGBA pixels as PNG. WritePng checks its arguments, has EncodePng build the file in
 * memory and saves it. EncodePng chooses a filter for each row, Zlib compresses the filtered rows
 * through a BitWriter, and Chunk wraps each part with its length and CRC. Crc32 is also what the
 * decoder checks chunks with.
 */
#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>

#include "render/image/deflate_tables.hpp"
#include "render/image/png.hpp"

namespace freshstand::render {

namespace {

using namespace deflate;
// Deflate's match limits and the window it may look back into.
constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 258;
constexpr int kWindow = 32768;
// Candidates tried per position: enough for screenshots, which are mostly runs.
constexpr int kMaxChain = 24;
constexpr int kHashBits = 15;

// Entry n is the CRC step for one byte value, worked out as eight single-bit steps. The table is
// built on the first call and kept.
const std::array<std::uint32_t, 256>& CrcTable() {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  return table;
}

// Gathers bits into bytes, lowest bit first, and appends them to the caller's vector. Finish must
// be called before anything else is appended there, or the last bits would be missing or out of
// place.
class BitWriter {
 public:
  explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}
  void Bits(std::uint32_t value, int count) {  // least significant bit first
    for (int i = 0; i < count; ++i) {
      acc_ |= ((value >> i) & 1u) << used_;
      if (++used_ == 8) Flush();
    }
  }
  void Huffman(std::uint32_t code, int length) {  // most significant bit of the code first
    for (int i = length - 1; i >= 0; --i) Bits((code >> i) & 1u, 1);
  }
  // Fills the last byte up with zero bits; on a byte boundary it adds nothing.
  void Finish() {
    if (used_ > 0) Flush();
  }

 private:
  void Flush() {
    out_.push_back(static_cast<std::uint8_t>(acc_));
    acc_ = 0;
    used_ = 0;
  }
  std::vector<std::uint8_t>& out_;
  std::uint32_t acc_ = 0;
  int used_ = 0;
};

// Writes a symbol of the fixed literal/length code, so it also serves for the end mark 256 and the
// length symbols from 257. Value 65 becomes 0x71 in 8 bits, 200 becomes 0x1C8 in 9 and 256 becomes
// 0 in 7.
void Literal(BitWriter& w, int value) {
  if (value < 144) {
    w.Huffman(0x30 + value, 8);
  } else if (value < 256) {
    w.Huffman(0x190 + value - 144, 9);
  } else if (value < 280) {
    w.Huffman(value - 256, 7);
  } else {
    w.Huffman(0xC0 + value - 280, 8);
  }
}

// Finds the last table entry not above the value and sends the remainder as extra bits: length 14
// is symbol 266 (base 13) plus 1, and distance 6 is code 4 (base 5) plus 1. Length must be 3 to
// 258 and distance 1 to 32768, or the searches leave the tables.
void Match(BitWriter& w, int length, int distance) {
  int l = 28;
  while (kLengthBase[l] > length) --l;
  Literal(w, 257 + l);
  w.Bits(static_cast<std::uint32_t>(length - kLengthBase[l]), kLengthExtra[l]);
  int d = 29;
  while (kDistBase[d] > distance) --d;
  w.Huffman(static_cast<std::uint32_t>(d), 5);
  w.Bits(static_cast<std::uint32_t>(distance - kDistBase[d]), kDistExtra[d]);
}

// zlib stream: one fixed-Huffman deflate block with greedy LZ77 matches.
std::vector<std::uint8_t> Zlib(const std::vector<std::uint8_t>& data) {
  std::vector<std::uint8_t> out = {0x78, 0x01};
  BitWriter w(out);
  w.Bits(1, 1);  // final block
  w.Bits(1, 2);  // fixed Huffman codes
  const int n = static_cast<int>(data.size());
  // `head` holds the latest position for each hash and `prev` the one before it with the same
  // hash, so a chain runs from near to far and ends at -1.
  std::vector<int> head(1 << kHashBits, -1), prev(static_cast<std::size_t>(n), -1);
  // Hashes three bytes, so i + 2 must lie within the data; both callers check this first. The
  // product wraps at 32 bits and its top 15 bits pick the slot.
  auto hash = [&](int i) {
    const std::uint32_t v = data[i] | (data[i + 1] << 8) | (data[i + 2] << 16);
    return static_cast<int>((v * 2654435761u) >> (32 - kHashBits));
  };
  auto insert = [&](int i) {
    if (i + kMinMatch > n) return;
    const int h = hash(i);
    prev[static_cast<std::size_t>(i)] = head[h];
    head[h] = i;
  };
  int i = 0;
  while (i < n) {
    int bestLength = 0, bestDistance = 0;
    if (i + kMinMatch <= n) {
      int candidate = head[hash(i)];
      const int limit = std::min(kMaxMatch, n - i);
      // Distances only grow along a chain, so the first candidate outside the window ends the
      // search. Different bytes can share a hash, hence the full comparison. A match may run on
      // past i: for six equal bytes, one literal is followed by length 5 at distance 1.
      for (int chain = 0; candidate >= 0 && i - candidate <= kWindow && chain < kMaxChain; ++chain) {
        int length = 0;
        while (length < limit && data[candidate + length] == data[i + length]) ++length;
        // Only a longer match replaces the best, so among equals the nearest stays, which needs no
        // more extra bits than a farther one.
        if (length > bestLength) {
          bestLength = length;
          bestDistance = i - candidate;
          if (length == limit) break;
        }
        candidate = prev[static_cast<std::size_t>(candidate)];
      }
    }
    if (bestLength >= kMinMatch) {
      Match(w, bestLength, bestDistance);
      // Positions inside the match are entered too, so that later matches can start there.
      for (int k = 0; k < bestLength; ++k) insert(i + k);
      i += bestLength;
    } else {
      Literal(w, data[i]);
      insert(i);
      ++i;
    }
  }
  Literal(w, 256);  // end of block
  w.Finish();
  // The checksum is of the uncompressed data and goes highest byte first, unlike the bits before
  // it.
  const std::uint32_t adler = Adler32(data.data(), data.size());
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(adler >> s));
  return out;
}

void Chunk(std::vector<std::uint8_t>& png, const char type[4], const std::vector<std::uint8_t>& body) {
  const auto size = static_cast<std::uint32_t>(body.size());
  for (int s = 24; s >= 0; s -= 8) png.push_back(static_cast<std::uint8_t>(size >> s));
  // An index rather than a pointer, because the inserts may move the buffer.
  const std::size_t start = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), body.begin(), body.end());
  const std::uint32_t crc = Crc32(png.data() + start, png.size() - start);
  for (int s = 24; s >= 0; s -= 8) png.push_back(static_cast<std::uint8_t>(crc >> s));
}

// Must give the same result as the decoder's Paeth, ties included, or the rows won't come back as
// they were.
int Paeth(int a, int b, int c) {
  const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}
}  // namespace

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc) {
  const auto& t = CrcTable();
  // Inverting on the way in and out lets a result be passed back as `crc` to carry on: two calls
  // over two halves give the same value as one call over the whole.
  crc = ~crc;
  for (std::size_t i = 0; i < size; ++i) crc = t[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

// `a` is 1 plus the sum of the bytes and `b` the sum of the successive values of `a`. Empty data
// gives 1; the single byte 97 gives 98 in both halves.
std::uint32_t Adler32(const std::uint8_t* data, std::size_t size) {
  constexpr std::uint32_t kMod = 65521;
  std::uint32_t a = 1, b = 0;
  for (std::size_t i = 0; i < size; ++i) {
    a = (a + data[i]) % kMod;
    b = (b + a) % kMod;
  }
  return (b << 16) | a;
}

// Expects at least width * height * channels bytes in `pixels`; WritePng checks this before
// calling.
std::vector<std::uint8_t> EncodePng(int width, int height, int channels,
                                    const std::vector<std::uint8_t>& pixels) {
  const std::size_t stride = static_cast<std::size_t>(width) * channels;
  // Each row with the filter that leaves the smallest sum of magnitudes.
  std::vector<std::uint8_t> raw;
  raw.reserve((stride + 1) * static_cast<std::size_t>(height));
  // The row above the first counts as zeros, as it does in the decoder.
  std::vector<std::uint8_t> zero(stride, 0), candidate(stride), best(stride);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = pixels.data() + y * stride;
    const std::uint8_t* up = y > 0 ? row - stride : zero.data();
    long bestScore = -1;
    int bestFilter = 0;
    for (int f = 0; f < 5; ++f) {
      long score = 0;
      for (std::size_t x = 0; x < stride; ++x) {
        const int a = x >= static_cast<std::size_t>(channels) ? row[x - channels] : 0;
        const int b = up[x];
        const int c = x >= static_cast<std::size_t>(channels) ? up[x - channels] : 0;
        int predicted = 0;
        switch (f) {
          case 1: predicted = a; break;
          case 2: predicted = b; break;
          case 3: predicted = (a + b) / 2; break;
          case 4: predicted = Paeth(a, b, c); break;
          default: break;
        }
        const auto v = static_cast<std::uint8_t>(row[x] - predicted);
        candidate[x] = v;
        // The byte is weighed as a signed difference: 255 stands for -1 and costs 1. Small
        // differences tend to repeat and so compress better.
        score += v < 128 ? v : 256 - v;
      }
      if (bestScore < 0 || score < bestScore) {
        bestScore = score;
        bestFilter = f;
        // Swapping saves a copy. `candidate` is left with old bytes, but the next filter
        // overwrites the whole row.
        best.swap(candidate);
      }
    }
    raw.push_back(static_cast<std::uint8_t>(bestFilter));
    raw.insert(raw.end(), best.begin(), best.end());
  }
  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> header;
  for (std::uint32_t v : {static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)}) {
    for (int s = 24; s >= 0; s -= 8) header.push_back(static_cast<std::uint8_t>(v >> s));
  }
  header.push_back(8);                      // bits per sample
  header.push_back(channels == 4 ? 6 : 2);  // RGBA or RGB
  header.insert(header.end(), {0, 0, 0});   // deflate, adaptive filters, no interlace
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", Zlib(raw));
  Chunk(png, "IEND", {});
  return png;
}

bool WritePng(const std::string& path, int width, int height, int channels,
              const std::vector<std::uint8_t>& pixels, std::string& error) {
  // Turned down before the file is opened, so an existing file isn't emptied for nothing. Only 3
  // and 4 channels pass because EncodePng labels anything but 4 as RGB. Surplus pixels are
  // ignored.
  if (width <= 0 || height <= 0 || (channels != 3 && channels != 4) ||
      pixels.size() < static_cast<std::size_t>(width) * height * channels) {
    error = path + ": no image to write";
    return false;
  }
  const std::vector<std::uint8_t> png = EncodePng(width, height, channels, pixels);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) {
    error = path + ": cannot open for writing";
    return false;
  }
  file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  if (!file.good()) {
    error = path + ": writing failed";
    return false;
  }
  return true;
}

}  // namespace freshstand::render
