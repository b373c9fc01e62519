#pragma once
// Which of a JPEG block's coefficients are not zero, a bit each, as the picture decoders of this
// folder ask for every block each time a scan passes.
#include <cstdint>
#include <cstdio> // jpeglib.h uses FILE
#include <emmintrin.h>
#include <jpeglib.h>

namespace kit {

// In the block's own order, row after row: sixteen at a time (SSE2 is in every x86-64 processor).
inline std::uint64_t nonZeroCoefficients(const JCOEF* block)
{
    std::uint64_t bits = 0;
    const __m128i zero = _mm_setzero_si128();
    for (int i = 0; i < DCTSIZE2; i += 16) {
        const __m128i a = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(block + i)), zero);
        const __m128i b = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(block + i + 8)), zero);
        bits |= std::uint64_t(~unsigned(_mm_movemask_epi8(_mm_packs_epi16(a, b))) & 0xFFFF) << i;
    }
    return bits;
}

} // namespace kit
