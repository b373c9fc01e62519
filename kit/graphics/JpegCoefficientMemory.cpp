#include "kit/graphics/JpegCoefficientMemory.h"

#include "kit/foundation/LargePages.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <emmintrin.h>
#include <jerror.h>
#include <sys/mman.h>
#include <unistd.h>

// libjpeg leaves the type of its virtual arrays to the memory manager; this one is ours.
struct jvirt_barray_control {
    JDIMENSION blocksPerRow = 0, rows = 0, maxAccess = 0;
    void* pages = nullptr; // mapped at realize, and unmapped with the picture
    std::size_t bytes = 0;
    std::vector<JBLOCKROW> rowStarts; // of the whole array; of the window when only a part is kept
    // For a component whose scaled IDCT reads only some of each block's coefficients: those, packed
    // a block after another at the start of the pages, and after them the window, the rows libjpeg
    // last asked for, whole. Unless only the DCs are read (their AC scans are then stepped over), a
    // block also keeps which of the others are not zero, as later scans that refine them must know.
    std::uint8_t* kept = nullptr;
    int corner = 0; // n: the n x n coefficients of a block's top left corner
    bool keepsNonZero() const { return corner > 1; }
    // Where a block's corner starts in what is kept of it: after its bits, if it keeps them.
    std::size_t cornerAt() const { return keepsNonZero() ? sizeof(std::uint64_t) : 0; }
    std::size_t keptBytes = 0; // a block's
    JDIMENSION windowStart = 0, windowCount = 0;
    bool windowWritten = false;
    bool windowDCsOnly = false; // of the window's blocks, only their DCs were brought from what is kept
    std::size_t released = 0; // bytes from the start of the pages given back, as the picture is read out
};

namespace kit {
namespace {

// Zeroed pages of at least that many bytes, at a large page's edge so that every whole large page
// in them can be one. The rest ends in small pages: a large one there would be held whole.
void* mapZeroed(std::size_t bytes, std::size_t& mapped)
{
    const auto page = std::size_t(sysconf(_SC_PAGESIZE));
    mapped = (bytes + page - 1) / page * page;
    const std::size_t room = mapped + largePageBytes;
    void* start = mmap(nullptr, room, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (start == MAP_FAILED)
        return nullptr;
    const auto at = reinterpret_cast<std::uintptr_t>(start);
    const std::uintptr_t aligned = (at + largePageBytes - 1) / largePageBytes * largePageBytes;
    if (aligned > at)
        munmap(start, aligned - at);
    if (const std::uintptr_t end = at + room; end > aligned + mapped)
        munmap(reinterpret_cast<void*>(aligned + mapped), end - aligned - mapped);
    adviseLargePages(reinterpret_cast<void*>(aligned), mapped);
    return reinterpret_cast<void*>(aligned);
}

// How much of a block's top left corner libjpeg's IDCT at that scaled size reads, when less than the
// whole block: the DC at an eighth, n x n at n eighths for the integer IDCTs of three, five, six and
// seven eighths (a half and a quarter have their own, which read more); 0 for the whole block.
int cornerRead(int scaledSize)
{
    return scaledSize == 1 || scaledSize == 3 || (scaledSize >= 5 && scaledSize <= 7) ? scaledSize : 0;
}

// Pages of their own here too, so that they go back with the picture rather than stay with the
// decoding thread's heap.
bool keepCorner(jvirt_barray_control& array, int corner)
{
    array.corner = corner;
    array.keptBytes = std::size_t(corner * corner) * sizeof(JCOEF) + array.cornerAt();
    const std::size_t rowBytes = std::size_t(array.blocksPerRow) * sizeof(JBLOCK);
    const std::size_t keptBytes = std::size_t(array.blocksPerRow) * array.rows * array.keptBytes;
    const std::size_t windowAt = (keptBytes + alignof(JBLOCK) - 1) / alignof(JBLOCK) * alignof(JBLOCK);
    const JDIMENSION windowRows = std::min(array.maxAccess, array.rows);
    // Large pages only where the store is that large: a small picture's would be mostly unused.
    array.bytes = windowAt + rowBytes * windowRows;
    void* pages = array.bytes >= largePageBytes
        ? mapZeroed(array.bytes, array.bytes)
        : mmap(nullptr, array.bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (!pages || pages == MAP_FAILED)
        return false;
    array.pages = pages;
    array.kept = static_cast<std::uint8_t*>(pages);
    array.rowStarts.resize(windowRows);
    for (JDIMENSION row = 0; row < windowRows; ++row)
        array.rowStarts[row] = reinterpret_cast<JBLOCKROW>(static_cast<char*>(pages) + windowAt + rowBytes * row);
    return true;
}

// Which of a block's coefficients are not zero, a bit each: sixteen at a time, as this runs for
// every block each time a scan passes (SSE2 is in every x86-64 processor).
std::uint64_t nonZero(const JCOEF* block)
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

// A block of -1 where those bits are set and 0 elsewhere, a row at a time.
void fillNonZero(JCOEF* block, std::uint64_t bits)
{
    const __m128i bit = _mm_setr_epi16(1, 2, 4, 8, 16, 32, 64, 128);
    for (int row = 0; row < DCTSIZE; ++row) {
        const __m128i lanes = _mm_and_si128(_mm_set1_epi16(short(bits >> (row * DCTSIZE) & 0xFF)), bit);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(block + row * DCTSIZE), _mm_cmpeq_epi16(lanes, bit));
    }
}

// One row of the window's blocks from what is kept of them, n x n coefficients each, n known when
// compiled so that the copies unroll (1 for the DC alone, the first of any corner). A coefficient
// not kept but not zero comes back as -1: the IDCT does not read it, and a scan refining it sees it
// is not zero, which is all it asks.
template <int N>
void unpackBlocks(const jvirt_barray_control& array, const std::uint8_t* from, JBLOCKROW blocks, bool nonZeroToo)
{
    const std::size_t cornerAt = array.cornerAt();
    for (JDIMENSION b = 0; b < array.blocksPerRow; ++b, from += array.keptBytes) {
        JCOEF* block = blocks[b];
        if (nonZeroToo) {
            std::uint64_t others = 0;
            std::memcpy(&others, from, sizeof others);
            fillNonZero(block, others);
        }
        const std::uint8_t* corner = from + cornerAt;
        for (int r = 0; r < N; ++r)
            std::memcpy(block + r * DCTSIZE, corner + sizeof(JCOEF) * std::size_t(r * N), sizeof(JCOEF) * N);
    }
}

// What is kept of one row of the window's blocks after libjpeg wrote to them.
template <int N> void packBlocks(jvirt_barray_control& array, std::uint8_t* to, JBLOCKROW blocks, bool nonZeroToo)
{
    const std::size_t cornerAt = array.cornerAt();
    for (JDIMENSION b = 0; b < array.blocksPerRow; ++b, to += array.keptBytes) {
        const JCOEF* block = blocks[b];
        if (nonZeroToo) {
            const std::uint64_t others = nonZero(block);
            std::memcpy(to, &others, sizeof others);
        }
        std::uint8_t* corner = to + cornerAt;
        for (int r = 0; r < N; ++r)
            std::memcpy(corner + sizeof(JCOEF) * std::size_t(r * N), block + r * DCTSIZE, sizeof(JCOEF) * N);
    }
}

// The window's blocks from what is kept, or what is kept from them; only their DCs for a scan of the
// DCs, which reads and writes nothing else.
void moveWindow(jvirt_barray_control& array, bool toWindow, bool dcsOnly)
{
    const int corner = dcsOnly ? 1 : array.corner;
    const bool nonZeroToo = array.keepsNonZero() && !dcsOnly;
    for (JDIMENSION row = 0; row < array.windowCount; ++row) {
        std::uint8_t* kept = array.kept + std::size_t(array.windowStart + row) * array.blocksPerRow * array.keptBytes;
        JBLOCKROW blocks = array.rowStarts[row];
        auto move = [&]<int N>() {
            if (toWindow)
                unpackBlocks<N>(array, kept, blocks, nonZeroToo);
            else
                packBlocks<N>(array, kept, blocks, nonZeroToo);
        };
        switch (corner) {
        case 1:
            move.template operator()<1>();
            break;
        case 3:
            move.template operator()<3>();
            break;
        case 5:
            move.template operator()<5>();
            break;
        case 6:
            move.template operator()<6>();
            break;
        default:
            move.template operator()<7>();
            break;
        }
    }
}

// Once every scan is in, libjpeg reads the rows out one after another and never comes back: the
// rows before that one go back to the system as it goes, so that the picture's pixels, written
// meanwhile, do not come on top of all its coefficients. A few pages at a time: fewer calls, and
// little left at the end.
void releaseRowsBefore(jvirt_barray_control& array, JDIMENSION row)
{
    constexpr std::size_t step = std::size_t(256) << 10;
    const std::size_t rowBytes = std::size_t(array.blocksPerRow) * (array.kept ? array.keptBytes : sizeof(JBLOCK));
    const std::size_t passed = std::size_t(row) * rowBytes / step * step;
    if (passed <= array.released)
        return;
    madvise(static_cast<char*>(array.pages) + array.released, passed - array.released, MADV_DONTNEED);
    array.released = passed;
}

} // namespace

void JpegCoefficientMemory::install(jpeg_decompress_struct& info)
{
    jpeg_memory_mgr& manager = *info.mem;
    libjpegRealize_ = manager.realize_virt_arrays;
    libjpegFreePool_ = manager.free_pool;
    manager.request_virt_barray = request;
    manager.realize_virt_arrays = realize;
    manager.access_virt_barray = access;
    manager.free_pool = freePool;
}

JpegCoefficientMemory::JpegCoefficientMemory() = default;

JpegCoefficientMemory::~JpegCoefficientMemory()
{
    release();
}

JpegCoefficientMemory& JpegCoefficientMemory::of(j_common_ptr info)
{
    return *static_cast<JpegCoefficientMemory*>(info->client_data);
}

jvirt_barray_ptr JpegCoefficientMemory::request(
    j_common_ptr info, int pool, boolean, JDIMENSION blocksPerRow, JDIMENSION rows, JDIMENSION maxAccess)
{
    // Only the picture's own pool: its arrays go when the picture is done. Fresh pages are zero, so
    // an array asked to start cleared already is.
    if (pool != JPOOL_IMAGE)
        ERREXIT1(info, JERR_BAD_POOL_ID, pool);
    auto& arrays = of(info).arrays_;
    arrays.push_back(std::make_unique<jvirt_barray_control>());
    arrays.back()->blocksPerRow = blocksPerRow;
    arrays.back()->rows = rows;
    arrays.back()->maxAccess = maxAccess;
    return arrays.back().get();
}

void JpegCoefficientMemory::realize(j_common_ptr info)
{
    JpegCoefficientMemory& self = of(info);
    self.libjpegRealize_(info); // the arrays of samples, which libjpeg still keeps
    std::size_t total = 0;
    for (const auto& array : self.arrays_)
        total += std::size_t(array->blocksPerRow) * array->rows * sizeof(JBLOCK);
    if (info->mem->max_memory_to_use > 0 && total > std::size_t(info->mem->max_memory_to_use))
        ERREXIT(info, JERR_NO_BACKING_STORE); // as libjpeg refuses what it cannot hold
    // libjpeg asks for one array per component, in order.
    const auto* decompress = info->is_decompressor ? reinterpret_cast<j_decompress_ptr>(info) : nullptr;
    const bool byComponent = decompress && self.arrays_.size() == std::size_t(decompress->num_components);
    for (std::size_t c = 0; c < self.arrays_.size(); ++c) {
        const auto& array = self.arrays_[c];
        if (array->pages)
            continue;
        if (const int corner = byComponent ? cornerRead(decompress->comp_info[c].DCT_scaled_size) : 0; corner > 0) {
            if (!keepCorner(*array, corner))
                ERREXIT1(info, JERR_OUT_OF_MEMORY, 4);
            continue;
        }
        const std::size_t rowBytes = std::size_t(array->blocksPerRow) * sizeof(JBLOCK);
        array->pages = mapZeroed(rowBytes * array->rows, array->bytes);
        if (!array->pages)
            ERREXIT1(info, JERR_OUT_OF_MEMORY, 4);
        array->rowStarts.resize(array->rows);
        for (JDIMENSION row = 0; row < array->rows; ++row)
            array->rowStarts[row] = reinterpret_cast<JBLOCKROW>(static_cast<char*>(array->pages) + rowBytes * row);
    }
}

JBLOCKARRAY JpegCoefficientMemory::access(
    j_common_ptr info, jvirt_barray_ptr array, JDIMENSION startRow, JDIMENSION rows, boolean writable)
{
    if (!array->pages || startRow + rows > array->rows)
        ERREXIT(info, JERR_BAD_VIRTUAL_ACCESS);
    // libjpeg asks for rows without writing them only as it reads the finished picture out.
    if (!writable)
        releaseRowsBefore(*array, startRow);
    if (!array->kept)
        return array->rowStarts.data() + startRow;
    if (rows > array->rowStarts.size())
        ERREXIT(info, JERR_BAD_VIRTUAL_ACCESS);
    // A scan of the DCs (of a progressive picture) reads and writes nothing else.
    const auto* decompress = info->is_decompressor ? reinterpret_cast<j_decompress_ptr>(info) : nullptr;
    const bool dcScan = writable && decompress && decompress->progressive_mode && decompress->Se == 0;
    if (startRow < array->windowStart || startRow + rows > array->windowStart + array->windowCount ||
        (array->windowDCsOnly && !dcScan)) {
        if (array->windowWritten)
            moveWindow(*array, false, array->windowDCsOnly);
        array->windowStart = startRow;
        array->windowCount = rows;
        moveWindow(*array, true, dcScan);
        array->windowDCsOnly = dcScan;
        array->windowWritten = false;
    }
    array->windowWritten = array->windowWritten || writable;
    return array->rowStarts.data() + (startRow - array->windowStart);
}

void JpegCoefficientMemory::freePool(j_common_ptr info, int pool)
{
    JpegCoefficientMemory& self = of(info);
    if (pool == JPOOL_IMAGE)
        self.release();
    self.libjpegFreePool_(info, pool);
}

void JpegCoefficientMemory::release()
{
    for (const auto& array : arrays_) {
        if (array->pages)
            munmap(array->pages, array->bytes);
    }
    arrays_.clear();
}

} // namespace kit
