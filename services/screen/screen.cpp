/*
 * Turns a page of attribute numbers into RGB or RGBA bytes through the frame's palette. The RGBA
 * calls first expand the palette into a small colour table, so the per-pixel work is lookup and
 * copying. One entry point asks the processor once whether it can shuffle bytes and otherwise
 * falls back to the portable routine; the vector loop also hands its leftover pixels to the plain
 * loop, so both routes must give identical bytes.
 */
#include "services/screen/screen.h"

#include <cstddef>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <tmmintrin.h>
#define DRILLS_SSSE3_PATH 1
#endif

namespace drills {

namespace {

// Each attribute's colour as R G B A bytes in memory order, whatever the machine's byte order.
struct RgbaPalette {
    std::uint8_t bytes[16][4];
    explicit RgbaPalette(const Palette& palette)
    {
        for (int attribute = 0; attribute < 16; ++attribute) {
            // The mask keeps a palette entry within the 64 colours. Entry 20, for example, has
            // bits 2 and 4 set, so it gives 0xAA5500 and is stored as AA 55 00 FF.
            std::uint32_t rgb = colour_rgb(palette[std::size_t(attribute)] & 63);
            bytes[attribute][0] = std::uint8_t(rgb >> 16);
            bytes[attribute][1] = std::uint8_t(rgb >> 8);
            bytes[attribute][2] = std::uint8_t(rgb);
            bytes[attribute][3] = 255;
        }
    }
};

// Two pixels a lookup: the table holds the eight bytes of every pair of attributes.
void page_to_rgba_plain(const std::uint8_t* page, std::size_t count, const RgbaPalette& colours,
                        std::uint8_t* rgba)
{
    std::uint8_t pairs[256][8];
    for (int first = 0; first < 16; ++first)
        for (int second = 0; second < 16; ++second) {
            // The left pixel takes the low four bits of the index and the right pixel the high
            // four, as in the lookup below: attributes 1 and 2 share entry 33.
            std::memcpy(pairs[first | second << 4], colours.bytes[first], 4);
            std::memcpy(pairs[first | second << 4] + 4, colours.bytes[second], 4);
        }
    std::size_t i = 0;
    for (; i + 2 <= count; i += 2, rgba += 8)
        std::memcpy(rgba, pairs[(page[i] & 15) | (page[i + 1] & 15) << 4], 8);
    // With an odd count one pixel remains, and rgba already points at its four bytes.
    if (i < count) std::memcpy(rgba, colours.bytes[page[i] & 15], 4);
}

#if DRILLS_SSSE3_PATH

// Sixteen pixels a step: one byte shuffle looks up a channel of all sixteen at once.
__attribute__((target("ssse3"))) void page_to_rgba_ssse3(const std::uint8_t* page, std::size_t count,
                                                         const RgbaPalette& colours, std::uint8_t* rgba)
{
    // The colour table turned on its side, one row of sixteen bytes per channel, because a shuffle
    // picks from one 16-byte register. The aligned loads below need the alignas.
    alignas(16) std::uint8_t channels[3][16];
    for (int attribute = 0; attribute < 16; ++attribute)
        for (int channel = 0; channel < 3; ++channel)
            channels[channel][attribute] = colours.bytes[attribute][channel];
    const __m128i red = _mm_load_si128(reinterpret_cast<const __m128i*>(channels[0]));
    const __m128i green = _mm_load_si128(reinterpret_cast<const __m128i*>(channels[1]));
    const __m128i blue = _mm_load_si128(reinterpret_cast<const __m128i*>(channels[2]));
    const __m128i alpha = _mm_set1_epi8(-1);
    // A shuffle index with its top bit set would yield zero instead of a colour, so attributes are
    // cut to four bits first.
    const __m128i attribute_bits = _mm_set1_epi8(15);
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16, rgba += 64) {
        __m128i attributes =
            _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(page + i)), attribute_bits);
        __m128i r = _mm_shuffle_epi8(red, attributes);
        __m128i g = _mm_shuffle_epi8(green, attributes);
        __m128i b = _mm_shuffle_epi8(blue, attributes);
        // Interleaving bytes makes RG and BA pairs; interleaving those as 16-bit units makes whole
        // RGBA pixels. The four stores hold pixels 0-3, 4-7, 8-11 and 12-15, in that order.
        __m128i rg_low = _mm_unpacklo_epi8(r, g);
        __m128i rg_high = _mm_unpackhi_epi8(r, g);
        __m128i ba_low = _mm_unpacklo_epi8(b, alpha);
        __m128i ba_high = _mm_unpackhi_epi8(b, alpha);
        auto* out = reinterpret_cast<__m128i*>(rgba);
        _mm_storeu_si128(out, _mm_unpacklo_epi16(rg_low, ba_low));
        _mm_storeu_si128(out + 1, _mm_unpackhi_epi16(rg_low, ba_low));
        _mm_storeu_si128(out + 2, _mm_unpacklo_epi16(rg_high, ba_high));
        _mm_storeu_si128(out + 3, _mm_unpackhi_epi16(rg_high, ba_high));
    }
    page_to_rgba_plain(page + i, count - i, colours, rgba);
}

#endif

} // namespace

void page_to_rgba(const Frame& frame, std::uint8_t* rgba)
{
#if DRILLS_SSSE3_PATH
    // The vector routine is compiled for SSSE3 whatever the build targets, so it may run only
    // behind this test.
    static const bool ssse3 = __builtin_cpu_supports("ssse3");
    if (ssse3) {
        page_to_rgba_ssse3(frame.page.data(), frame.page.size(), RgbaPalette(frame.palette), rgba);
        return;
    }
#endif
    page_to_rgba_portable(frame, rgba);
}

void page_to_rgba_portable(const Frame& frame, std::uint8_t* rgba)
{
    page_to_rgba_plain(frame.page.data(), frame.page.size(), RgbaPalette(frame.palette), rgba);
}

void page_to_rgb(const Frame& frame, std::uint8_t* rgb)
{
    for (std::uint8_t attribute : frame.page) {
        std::uint32_t colour = colour_rgb(frame.palette[attribute & 15] & 63);
        *rgb++ = std::uint8_t(colour >> 16);
        *rgb++ = std::uint8_t(colour >> 8);
        *rgb++ = std::uint8_t(colour);
    }
}

} // namespace drills
