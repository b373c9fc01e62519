#pragma once
// Where a libjpeg decompressor keeps a progressive or multi-scan picture's coefficients: pages of
// their own, mapped fresh and in large pages, instead of libjpeg's heap blocks that it clears by hand.
// Fresh pages are already zero, so nothing is cleared twice, and a large page is one fault where
// small ones are 512. A component decoded smaller keeps only what its scaled IDCT reads of each
// block (at an eighth its DC, at three eighths the 3 x 3 corner) and which of the rest are not zero;
// one read whole keeps its DCs and only its other coefficients that are not zero; and the few rows
// of blocks libjpeg works on at once are whole: for a 4032 x 3024 photo in 4:4:4, 2 MB at an eighth
// and 15 MB at three eighths instead of 73. Part of the picture decoders of this folder.
#include <cstddef>
#include <cstdio> // jpeglib.h uses FILE
#include <jpeglib.h>
#include <memory>
#include <vector>

namespace kit {

class JpegCoefficientMemory {
public:
    // Takes over the coefficient arrays of that decompressor, whose client_data must point here for
    // as long as it decodes. libjpeg's limit on its memory (max_memory_to_use) holds for them too.
    void install(jpeg_decompress_struct& info);
    JpegCoefficientMemory();
    ~JpegCoefficientMemory();
    JpegCoefficientMemory(const JpegCoefficientMemory&) = delete;
    JpegCoefficientMemory& operator=(const JpegCoefficientMemory&) = delete;

private:
    static jvirt_barray_ptr request(
        j_common_ptr info, int pool, boolean preZero, JDIMENSION blocksPerRow, JDIMENSION rows, JDIMENSION maxAccess);
    static void realize(j_common_ptr info);
    static JBLOCKARRAY access(
        j_common_ptr info, jvirt_barray_ptr array, JDIMENSION startRow, JDIMENSION rows, boolean writable);
    static void freePool(j_common_ptr info, int pool);
    static JpegCoefficientMemory& of(j_common_ptr info);
    void release();

    std::vector<std::unique_ptr<jvirt_barray_control>> arrays_;
    void (*libjpegRealize_)(j_common_ptr) = nullptr;
    void (*libjpegFreePool_)(j_common_ptr, int) = nullptr;
};

} // namespace kit
