/*
 * Turns a cairo surface into PNG bytes in memory and writes them in one go. Pixels first become
 * straight RGB or RGBA; they are then either filtered row by row and packed with zlib, or reduced
 * to a palette and packed with libdeflate. Each result is wrapped in a chunk with length and
 * checksum, and the chunks must follow the order the format demands. StoredLook takes the same
 * palette route but turns the result back into a cairo surface, so it shows the loss without a
 * file.
 */
#include "tools/art/png_writer.h"

#include "tools/art/quantize.h"

#include <libdeflate.h>
#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace art {
namespace {

using Bytes = std::vector<uint8_t>;

// Most significant byte first, as PNG requires on any machine: 88 becomes 0, 0, 0, 88.
void PutU32(Bytes& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(v >> shift));
}

// The length counts the data alone, while the checksum covers type and data, which is why those
// two are joined first. The type must have four characters.
void PutChunk(Bytes& out, const char* type, const Bytes& data) {
    PutU32(out, static_cast<uint32_t>(data.size()));
    Bytes body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    PutU32(out, static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

// Cairo keeps premultiplied native-endian ARGB; PNG wants straight RGBA bytes. Fully clear
// pixels become zero so that their colour does not cost bytes.
Bytes StraightPixels(const Surface& image, int channels) {
    const int w = Width(image), h = Height(image);
    // Rows are stepped by cairo's stride in bytes, which need not be taken to equal w * 4.
    const int stride = cairo_image_surface_get_stride(image.get());
    const uint8_t* src = cairo_image_surface_get_data(image.get());
    Bytes out(static_cast<size_t>(w) * h * channels);
    size_t o = 0;
    for (int y = 0; y < h; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(src + static_cast<ptrdiff_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            uint32_t p = row[x];
            uint32_t a = p >> 24;
            uint32_t c[3] = {(p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff};
            // Undoes the premultiplication, with half of alpha added to round to nearest: 64 at
            // alpha 128 gives 16384 / 128 = 128. Alpha zero is handled apart to avoid dividing by
            // it.
            for (uint32_t& v : c)
                v = a == 0 ? 0 : (v * 255 + a / 2) / a;
            // A channel larger than its alpha would come out above 255 (130 at alpha 128 gives
            // 259), so it is capped, not wrapped.
            for (int i = 0; i < 3; ++i)
                out[o++] = static_cast<uint8_t>(c[i] > 255 ? 255 : c[i]);
            if (channels == 4) out[o++] = static_cast<uint8_t>(a);
        }
    }
    return out;
}

// Stops at the first pixel that is not fully opaque. WritePng uses the answer to drop the alpha
// channel, which is lossless only when this is true.
bool AllOpaque(const Surface& image) {
    const int w = Width(image), h = Height(image);
    const int stride = cairo_image_surface_get_stride(image.get());
    const uint8_t* src = cairo_image_surface_get_data(image.get());
    for (int y = 0; y < h; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(src + static_cast<ptrdiff_t>(y) * stride);
        for (int x = 0; x < w; ++x)
            if ((row[x] >> 24) != 0xff) return false;
    }
    return true;
}

// Picks whichever of left, above and upper left is nearest to a + b - c. The tie order a, b, c is
// part of the format, and decoders rely on it. With 10, 20 and 15 the estimate is 15, so c wins.
uint8_t Paeth(int a, int b, int c) {
    int p = a + b - c;
    int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
    return static_cast<uint8_t>(pb <= pc ? b : c);
}

// Each row takes the filter whose output has the smallest sum of signed magnitudes, the usual
// heuristic that lets deflate find long runs.
Bytes FilterRows(const Bytes& pixels, int w, int h, int bpp) {
    const size_t rowLen = static_cast<size_t>(w) * bpp;
    Bytes out;
    out.reserve((rowLen + 1) * h);
    Bytes zero(rowLen, 0), candidate(rowLen), best(rowLen);
    for (int y = 0; y < h; ++y) {
        const uint8_t* cur = &pixels[y * rowLen];
        // Neighbours outside the image count as zero, both above the first row and left of the
        // first pixel, as a decoder assumes.
        const uint8_t* up = y > 0 ? &pixels[(y - 1) * rowLen] : zero.data();
        long bestScore = -1;
        uint8_t bestType = 0;
        for (uint8_t type = 0; type < 5; ++type) {
            long score = 0;
            for (size_t i = 0; i < rowLen; ++i) {
                int a = i >= static_cast<size_t>(bpp) ? cur[i - bpp] : 0;
                int b = up[i];
                int c = i >= static_cast<size_t>(bpp) ? up[i - bpp] : 0;
                int pred = 0;
                switch (type) {
                    case 1:
                        pred = a;
                        break;
                    case 2:
                        pred = b;
                        break;
                    case 3:
                        pred = (a + b) / 2;
                        break;
                    case 4:
                        pred = Paeth(a, b, c);
                        break;
                    default:
                        break;
                }
                // The difference wraps modulo 256, and the decoder's addition wraps back. A value
                // of 5 with prediction 10 is stored as 251 and scores 5, its size as a signed
                // byte.
                auto v = static_cast<uint8_t>(cur[i] - pred);
                candidate[i] = v;
                score += v < 128 ? v : 256 - v;
            }
            // A score of -1 marks that nothing has been tried yet. Ties keep the lower filter
            // type, so the choice is repeatable.
            if (bestScore < 0 || score < bestScore) {
                bestScore = score;
                bestType = type;
                // Swapping avoids a copy. The old buffer left in candidate is overwritten
                // completely by the next filter.
                best.swap(candidate);
            }
        }
        out.push_back(bestType);
        out.insert(out.end(), best.begin(), best.end());
    }
    return out;
}

Bytes Deflate(const Bytes& raw) {
    z_stream z{};
    // Window bits of 15 select the zlib wrapper, which IDAT needs, rather than raw deflate or
    // gzip.
    deflateInit2(&z, 9, Z_DEFLATED, 15, 9, Z_DEFAULT_STRATEGY);
    // The bound depends on the settings above, so it is asked for after initialisation. A buffer
    // of that size lets a single Z_FINISH call take the whole input.
    Bytes out(deflateBound(&z, static_cast<uLong>(raw.size())));
    z.next_in = const_cast<Bytef*>(raw.data());
    z.avail_in = static_cast<uInt>(raw.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// The sprites: libdeflate's slowest level searches far harder than zlib's best for the same
// format and takes a tenth off the files, which is a tenth off the game's download. Its output
// depends only on its input and the level.
Bytes DeflateHard(const Bytes& raw) {
    libdeflate_compressor* compressor = libdeflate_alloc_compressor(12);
    Bytes out(libdeflate_zlib_compress_bound(compressor, raw.size()));
    // The buffer starts at the worst-case size and is cut to the byte count the compressor
    // returns.
    out.resize(
        libdeflate_zlib_compress(compressor, raw.data(), raw.size(), out.data(), out.size()));
    libdeflate_free_compressor(compressor);
    return out;
}

Bytes IndexedRows(const IndexedImage& img) {
    // Palette rows compress best unfiltered.
    Bytes out;
    // One extra byte per row holds the filter type, which is 0 here, meaning no filter.
    out.reserve(static_cast<size_t>(img.width + 1) * img.height);
    for (int y = 0; y < img.height; ++y) {
        out.push_back(0);
        auto row = img.pixels.begin() + static_cast<ptrdiff_t>(y) * img.width;
        out.insert(out.end(), row, row + img.width);
    }
    return out;
}

}  // namespace

bool WritePng(const Surface& image, const std::string& file, bool fullColour, int colours) {
    const int w = Width(image), h = Height(image);
    const int channels = AllOpaque(image) ? 3 : 4;
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Bytes ihdr;
    PutU32(ihdr, static_cast<uint32_t>(w));
    PutU32(ihdr, static_cast<uint32_t>(h));
    if (fullColour) {
        // Bit depth 8, then colour type 6 for RGBA or 2 for RGB, then the standard compression and
        // filter methods and no interlacing.
        ihdr.insert(ihdr.end(), {8, static_cast<uint8_t>(channels == 4 ? 6 : 2), 0, 0, 0});
        PutChunk(png, "IHDR", ihdr);
        PutChunk(png, "IDAT", Deflate(FilterRows(StraightPixels(image, channels), w, h, channels)));
    } else {
        // The palette route takes four channels even for an opaque image, because Quantize expects
        // RGBA.
        IndexedImage img = Quantize(StraightPixels(image, 4), w, h, colours);
        ihdr.insert(ihdr.end(), {8, 3, 0, 0, 0});
        PutChunk(png, "IHDR", ihdr);
        Bytes plte, trns;
        // Holds one past the last entry that is not opaque. Entries missing from tRNS count as
        // opaque, so alphas 0, 128, 255, 255 are stored as two bytes, and an all-opaque palette
        // needs no chunk.
        size_t lastClear = 0;
        for (size_t i = 0; i < img.palette.size(); ++i) {
            plte.insert(plte.end(), img.palette[i].begin(), img.palette[i].begin() + 3);
            trns.push_back(img.palette[i][3]);
            if (img.palette[i][3] != 255) lastClear = i + 1;
        }
        // PLTE has to come before tRNS, and both before IDAT.
        PutChunk(png, "PLTE", plte);
        trns.resize(lastClear);
        if (!trns.empty()) PutChunk(png, "tRNS", trns);
        PutChunk(png, "IDAT", DeflateHard(IndexedRows(img)));
    }
    PutChunk(png, "IEND", {});
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // A file that could not be opened leaves the stream failed, so this gives false.
    return static_cast<bool>(out);
}

Surface StoredLook(const Surface& image, int colours) {
    const int w = Width(image), h = Height(image);
    const std::vector<uint8_t> rgba = Expand(Quantize(StraightPixels(image, 4), w, h, colours));
    Surface out(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    // Cairo asks for a flush before its pixels are touched directly and for the dirty mark
    // afterwards, so that it doesn't use stale contents.
    cairo_surface_flush(out.get());
    const int stride = cairo_image_surface_get_stride(out.get());
    uint8_t* dst = cairo_image_surface_get_data(out.get());
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(dst + static_cast<ptrdiff_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            const uint32_t a = p[3];
            // Premultiplies again with rounding: 128 at alpha 128 gives 64. The result never
            // exceeds alpha, so the shifted channels can't spill into one another.
            auto pre = [a](uint32_t c) { return (c * a + 127) / 255; };
            row[x] = a << 24 | pre(p[0]) << 16 | pre(p[1]) << 8 | pre(p[2]);
        }
    }
    cairo_surface_mark_dirty(out.get());
    return out;
}

}  // namespace art
