/*
 * Reads PNG files into top-down RGB or RGBA pixels. ReadPng loads the bytes and hands them to
 * DecodePng, which walks the chunks, joins the image data, has Inflate unpack it and then undoes
 * the row filters. Inflate reads through one BitReader and builds Huffman tables for each
 * compressed block, which InflateBlock turns into bytes. Failures come back as false, and
 * DecodePng and ReadPng also give a message; `out` may already hold a width and height by then.
 */
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "render/image/deflate_tables.hpp"
#include "render/image/png.hpp"

namespace freshstand::render {

namespace {

using namespace deflate;
// Reads bits from the lowest bit of each byte upwards, as deflate packs them. The place is a byte
// index plus a bit index from 0 to 7.
class BitReader {
 public:
  BitReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  // The first bit read becomes the lowest bit of `out`. A count of 0 succeeds with 0, which the
  // length and distance codes without extra bits rely on. False means the data ran out.
  bool Bits(int count, std::uint32_t& out) {
    out = 0;
    for (int i = 0; i < count; ++i) {
      if (pos_ >= size_) return false;
      out |= static_cast<std::uint32_t>((data_[pos_] >> bit_) & 1u) << i;
      if (++bit_ == 8) {
        bit_ = 0;
        ++pos_;
      }
    }
    return true;
  }
  // Drops the rest of a partly read byte; on a byte boundary nothing is skipped. position() and
  // Skip() work in whole bytes, so this has to come before them.
  void AlignToByte() {
    if (bit_ != 0) {
      bit_ = 0;
      ++pos_;
    }
  }
  std::size_t position() const { return pos_; }
  void Skip(std::size_t bytes) { pos_ += bytes; }
  const std::uint8_t* data() const { return data_; }
  std::size_t size() const { return size_; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
  int bit_ = 0;
};

// Canonical Huffman decoding table: code counts per length and symbols in code order.
struct Huffman {
  int counts[16] = {};
  std::vector<int> symbols;
  // Sorts the symbols by code length and, within a length, by value, which is all a canonical code
  // needs. Lengths must be 0 to 15, and 0 means the symbol is unused. Lengths {2, 1, 3, 3} give
  // the symbols {1, 0, 2, 3}, with codes 10, 0, 110 and 111 for symbols 0 to 3.
  bool Build(const int* lengths, int n) {
    for (int& c : counts) c = 0;
    for (int i = 0; i < n; ++i) ++counts[lengths[i]];
    // Unused symbols must not take up room: offsets[1] is computed from counts[0] and has to be 0.
    counts[0] = 0;
    int offsets[16] = {};
    for (int l = 1; l < 16; ++l) offsets[l] = offsets[l - 1] + counts[l - 1];
    symbols.assign(static_cast<std::size_t>(n), 0);
    for (int i = 0; i < n; ++i) {
      if (lengths[i]) symbols[static_cast<std::size_t>(offsets[lengths[i]]++)] = i;
    }
    return true;
  }
  // Goes one bit longer at a time. `first` is the lowest code of the current length and `index`
  // the place of its symbol. With the lengths {2, 1, 3, 3}, the bits 110 pass lengths 1 and 2,
  // then meet first = 6 and index = 2, giving symbols[2] = 2. No match within 15 bits is a
  // failure.
  bool Decode(BitReader& r, int& symbol) const {
    int code = 0, first = 0, index = 0;
    for (int l = 1; l < 16; ++l) {
      std::uint32_t bit = 0;
      if (!r.Bits(1, bit)) return false;
      code |= static_cast<int>(bit);
      const int count = counts[l];
      if (code - count < first) {
        symbol = symbols[static_cast<std::size_t>(index + (code - first))];
        return true;
      }
      index += count;
      first += count;
      first <<= 1;
      code <<= 1;
    }
    return false;
  }
};

// Decodes symbols until the end-of-block symbol 256. `out` holds the output of the earlier blocks
// too, since a distance may reach back into them.
bool InflateBlock(BitReader& r, const Huffman& lit, const Huffman& dist, std::vector<std::uint8_t>& out) {
  for (;;) {
    int sym = 0;
    if (!lit.Decode(r, sym)) return false;
    if (sym < 256) {
      out.push_back(static_cast<std::uint8_t>(sym));
    } else if (sym == 256) {
      return true;
    } else {
      sym -= 257;
      // Symbols 286 and 287 have codes in the fixed table but stand for no length, so they would
      // index past the tables.
      if (sym >= 29) return false;
      std::uint32_t extra = 0;
      if (!r.Bits(kLengthExtra[sym], extra)) return false;
      const int length = kLengthBase[sym] + static_cast<int>(extra);
      int d = 0;
      if (!dist.Decode(r, d) || d >= 30) return false;
      if (!r.Bits(kDistExtra[d], extra)) return false;
      const std::size_t distance = static_cast<std::size_t>(kDistBase[d]) + extra;
      if (distance > out.size()) return false;
      // Copied byte by byte because the source may overlap what is being written: distance 1 with
      // length 5 repeats the last byte five times.
      for (int k = 0; k < length; ++k) out.push_back(out[out.size() - distance]);
    }
  }
}

bool Inflate(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& out) {
  // Two header bytes and four of checksum are the least a zlib stream can have. The size test
  // comes first, so empty image data is turned down before data[0] is read.
  if (size < 6 || (data[0] & 0x0F) != 8) return false;  // zlib header: deflate
  BitReader r(data + 2, size - 2);
  for (;;) {
    std::uint32_t final = 0, type = 0;
    if (!r.Bits(1, final) || !r.Bits(2, type)) return false;
    if (type == 0) {
      // A stored block starts on a byte boundary with four bytes, the first two being the length,
      // low byte first: 05 01 means 261 bytes.
      r.AlignToByte();
      const std::size_t p = r.position();
      if (p + 4 > r.size()) return false;
      const std::size_t len = r.data()[p] | (r.data()[p + 1] << 8);
      if (p + 4 + len > r.size()) return false;
      out.insert(out.end(), r.data() + p + 4, r.data() + p + 4 + len);
      r.Skip(4 + len);
    } else if (type == 1) {
      int lengths[288];
      for (int i = 0; i < 288; ++i) lengths[i] = i < 144 ? 8 : i < 256 ? 9 : i < 280 ? 7 : 8;
      // Only 30 of the 32 five-bit codes are given. The last two match no length in Decode, which
      // then fails.
      int distLengths[30];
      for (int& l : distLengths) l = 5;
      Huffman lit, dist;
      lit.Build(lengths, 288);
      dist.Build(distLengths, 30);
      if (!InflateBlock(r, lit, dist, out)) return false;
    } else if (type == 2) {
      std::uint32_t hlit = 0, hdist = 0, hclen = 0;
      if (!r.Bits(5, hlit) || !r.Bits(5, hdist) || !r.Bits(4, hclen)) return false;
      // The lengths of the code-length code come in this order, and those not sent stay 0.
      constexpr int kOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
      int codeLengths[19] = {};
      for (std::uint32_t i = 0; i < hclen + 4; ++i) {
        std::uint32_t v = 0;
        if (!r.Bits(3, v)) return false;
        codeLengths[kOrder[i]] = static_cast<int>(v);
      }
      Huffman codes;
      codes.Build(codeLengths, 19);
      const int total = static_cast<int>(hlit + 257 + hdist + 1);
      // Literal and distance lengths are read as one list because a repeat may run from the first
      // set into the second. Symbol 16 repeats the previous length 3 to 6 times, 17 gives 3 to 10
      // zeros and 18 gives 11 to 138.
      std::vector<int> lengths;
      while (static_cast<int>(lengths.size()) < total) {
        int sym = 0;
        if (!codes.Decode(r, sym)) return false;
        std::uint32_t rep = 0;
        if (sym < 16) {
          lengths.push_back(sym);
        } else if (sym == 16) {
          if (lengths.empty() || !r.Bits(2, rep)) return false;
          lengths.insert(lengths.end(), 3 + rep, lengths.back());
        } else if (sym == 17) {
          if (!r.Bits(3, rep)) return false;
          lengths.insert(lengths.end(), 3 + rep, 0);
        } else {
          if (!r.Bits(7, rep)) return false;
          lengths.insert(lengths.end(), 11 + rep, 0);
        }
      }
      // The last repeat may overshoot the total, which makes the block invalid.
      if (static_cast<int>(lengths.size()) != total) return false;
      Huffman lit, dist;
      lit.Build(lengths.data(), static_cast<int>(hlit + 257));
      dist.Build(lengths.data() + hlit + 257, static_cast<int>(hdist + 1));
      if (!InflateBlock(r, lit, dist, out)) return false;
    } else {
      return false;
    }
    // The flag is read at the start of a block but acted on only after the block has been
    // unpacked.
    if (final) return true;
  }
}

// The first byte is widened before the shift, since a value of 128 or more moved up 24 bits
// wouldn't fit an int.
std::uint32_t Be32(const std::uint8_t* p) {
  return (static_cast<std::uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

// Picks whichever of left, above and upper left is closest to a + b - c. For a = 10, b = 20, c =
// 12 the target is 18, so b wins. Ties go to a, then b, and the encoder must break them the same
// way.
int Paeth(int a, int b, int c) {
  const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}
}  // namespace

bool DecodePng(const std::vector<std::uint8_t>& file, Image& out, std::string& error) {
  static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (file.size() < 8 || !std::equal(kSignature, kSignature + 8, file.begin())) {
    error = "not a PNG file";
    return false;
  }
  std::size_t p = 8;
  int colourType = -1, depth = 0;
  std::vector<std::uint8_t> idat;
  // A chunk has 12 bytes around its body: length, type and CRC, four each. Chunks with other names
  // are checked and skipped.
  while (p + 12 <= file.size()) {
    const std::uint32_t length = Be32(&file[p]);
    if (p + 12 + length > file.size()) {
      error = "chunk at byte " + std::to_string(p) + " runs past the end";
      return false;
    }
    const std::uint8_t* type = &file[p + 4];
    const std::uint8_t* body = &file[p + 8];
    // The CRC covers the type and the body but not the length field, hence the four extra bytes.
    if (Crc32(type, length + 4) != Be32(body + length)) {
      error = "chunk at byte " + std::to_string(p) + " has a wrong CRC";
      return false;
    }
    const std::string name(reinterpret_cast<const char*>(type), 4);
    if (name == "IHDR" && length >= 13) {
      out.width = static_cast<int>(Be32(body));
      out.height = static_cast<int>(Be32(body + 4));
      depth = body[8];
      colourType = body[9];
      if (body[12] != 0) {
        error = "interlaced images are not read";
        return false;
      }
    } else if (name == "IDAT") {
      // The image data may be split over several chunks at arbitrary places, so it is joined
      // before unpacking.
      idat.insert(idat.end(), body, body + length);
    } else if (name == "IEND") {
      break;
    }
    p += 12 + length;
  }
  // Without a header chunk colourType is still -1, which gives 0 channels and is refused below.
  const int channels = colourType == 6 ? 4 : colourType == 2 ? 3 : colourType == 0 ? 1 : 0;
  if (depth != 8 || channels == 0 || out.width <= 0 || out.height <= 0) {
    error = "only 8-bit greyscale, RGB and RGBA images are read";
    return false;
  }
  std::vector<std::uint8_t> raw;
  if (!Inflate(idat.data(), idat.size(), raw)) {
    error = "the image data is damaged";
    return false;
  }
  const std::size_t stride = static_cast<std::size_t>(out.width) * channels;
  // Each row is one filter byte plus the stride: a 4x2 RGB image needs 2 * 13 = 26 bytes.
  if (raw.size() < (stride + 1) * static_cast<std::size_t>(out.height)) {
    error = "the image data is too short";
    return false;
  }
  std::vector<std::uint8_t> pixels(stride * static_cast<std::size_t>(out.height));
  for (int y = 0; y < out.height; ++y) {
    const std::uint8_t filter = raw[y * (stride + 1)];
    const std::uint8_t* in = &raw[y * (stride + 1) + 1];
    std::uint8_t* row = &pixels[y * stride];
    const std::uint8_t* up = y > 0 ? row - stride : nullptr;
    for (std::size_t x = 0; x < stride; ++x) {
      // The neighbours come from the restored pixels, not the filtered input, so rows and bytes
      // must be done in order. Those outside the image count as 0.
      const int a = x >= static_cast<std::size_t>(channels) ? row[x - channels] : 0;
      const int b = up ? up[x] : 0;
      const int c = (up && x >= static_cast<std::size_t>(channels)) ? up[x - channels] : 0;
      int predicted = 0;
      switch (filter) {
        case 0: break;
        case 1: predicted = a; break;
        case 2: predicted = b; break;
        case 3: predicted = (a + b) / 2; break;
        case 4: predicted = Paeth(a, b, c); break;
        default: error = "row " + std::to_string(y) + " has an unknown filter"; return false;
      }
      // The sum wraps at 256, undoing the encoder's subtraction: 250 + 10 gives 4.
      row[x] = static_cast<std::uint8_t>(in[x] + predicted);
    }
  }
  if (channels == 1) {
    out.channels = 3;
    out.pixels.resize(pixels.size() * 3);
    for (std::size_t i = 0; i < pixels.size(); ++i)
      out.pixels[i * 3] = out.pixels[i * 3 + 1] = out.pixels[i * 3 + 2] = pixels[i];
  } else {
    out.channels = channels;
    out.pixels = std::move(pixels);
  }
  return true;
}

bool ReadPng(const std::string& path, Image& out, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = path + ": cannot open";
    return false;
  }
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                        std::istreambuf_iterator<char>());
  if (!DecodePng(bytes, out, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

}  // namespace freshstand::render
