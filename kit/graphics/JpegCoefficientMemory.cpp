#include "kit/graphics/JpegCoefficientMemory.h"

#include "kit/foundation/LargePages.h"
#include "kit/graphics/JpegBlockBits.h"
#include "kit/graphics/JpegPackedRows.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <emmintrin.h>
#include <jerror.h>
#include <jpegint.h> // libjpeg's zigzag order
#include <sys/mman.h>
#include <unistd.h>

namespace kit {
namespace {
// What a window's blocks are brought from what is kept with, and what goes back from them: no
// more than the scan at hand reads and writes, as this runs for every block each time a scan passes.
enum class Held {
    dcs, // a scan of the DCs reads and writes nothing else
    corner, // the picture read out, or a scan whose coefficients all lie in the corner
    cornerOverZeros, // a first scan of coefficients beyond the corner writes those not zero over zeros
    cornerAndMarks, // a scan refining them reads which are not zero: -1 where so
    whole, // a component read whole, its rows packed; its DCs apart, as a scan of the DCs reads them
};
} // namespace
} // namespace kit

// libjpeg leaves the type of its virtual arrays to the memory manager; this one is ours.
struct jvirt_barray_control {
    JDIMENSION blocksPerRow = 0, rows = 0, maxAccess = 0;
    void* pages = nullptr; // mapped at realize, and unmapped with the picture
    std::size_t bytes = 0;
    std::vector<JBLOCKROW> rowStarts; // of the window: the rows libjpeg last asked for, whole
    // For a component whose scaled IDCT reads only some of each block's coefficients, the n x n of
    // its top left corner: those, at the start of the pages, in runs of a block after another: the
    // DCs, then (unless only the DCs are read, when their AC scans are stepped over) which of the
    // others are not zero, as later scans that refine them must know, then the rest of the corner.
    // Apart, so that a scan goes over only what it reads and writes. After them the window, the rows
    // libjpeg last asked for, whole.
    JCOEF* dcs = nullptr;
    std::uint64_t* marks = nullptr;
    JCOEF* rest = nullptr;
    int corner = 0;
    // For a component read whole: its DCs, at the start of the pages as above, and the rest of its
    // coefficients that are not zero, a row after another, apart; after the DCs the window.
    std::unique_ptr<kit::JpegPackedRows> packed;
    bool keepsNonZero() const { return corner > 1; }
    JDIMENSION windowStart = 0, windowCount = 0;
    bool windowWritten = false;
    kit::Held windowHolds = kit::Held::dcs; // what the window's blocks were brought from what is kept with
    JDIMENSION releasedBefore = 0; // rows given back, as the picture is read out
};

namespace kit {
namespace {

std::size_t wholePages(std::size_t bytes)
{
    const auto page = std::size_t(sysconf(_SC_PAGESIZE));
    return (bytes + page - 1) / page * page;
}

// Zeroed pages of at least that many bytes, at a large page's edge so that every whole large page
// in them can be one. The rest ends in small pages: a large one there would be held whole.
void* mapZeroed(std::size_t bytes, std::size_t& mapped)
{
    mapped = wholePages(bytes);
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

// The window's bytes: as many rows as libjpeg said it would ask for at once, whole.
std::size_t windowBytes(const jvirt_barray_control& array)
{
    return std::size_t(array.blocksPerRow) * sizeof(JBLOCK) * std::min(array.maxAccess, array.rows);
}

// The window's rows, from `at` on.
void placeWindow(jvirt_barray_control& array, std::uint8_t* at)
{
    const std::size_t rowBytes = std::size_t(array.blocksPerRow) * sizeof(JBLOCK);
    array.rowStarts.resize(std::min(array.maxAccess, array.rows));
    for (std::size_t row = 0; row < array.rowStarts.size(); ++row)
        array.rowStarts[row] = reinterpret_cast<JBLOCKROW>(at + rowBytes * row);
}

// Pages of their own here too, so that they go back with the picture rather than stay with the
// decoding thread's heap. Each run starts at a page, so that it can go back on its own.
bool keepCorner(jvirt_barray_control& array, int corner)
{
    const std::size_t blocks = std::size_t(array.blocksPerRow) * array.rows;
    const std::size_t dcsBytes = wholePages(blocks * sizeof(JCOEF));
    const std::size_t marksBytes = corner > 1 ? wholePages(blocks * sizeof(std::uint64_t)) : 0;
    const std::size_t restBytes = wholePages(blocks * std::size_t(corner * corner - 1) * sizeof(JCOEF));
    const std::size_t windowAt = dcsBytes + marksBytes + restBytes;
    // Large pages only where the store is that large: a small picture's would be mostly unused.
    array.bytes = windowAt + windowBytes(array);
    void* start = array.bytes >= largePageBytes
        ? mapZeroed(array.bytes, array.bytes)
        : mmap(nullptr, array.bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (!start || start == MAP_FAILED)
        return false;
    auto* at = static_cast<std::uint8_t*>(start);
    array.pages = start;
    array.corner = corner;
    array.dcs = reinterpret_cast<JCOEF*>(at);
    array.marks = corner > 1 ? reinterpret_cast<std::uint64_t*>(at + dcsBytes) : nullptr;
    array.rest = reinterpret_cast<JCOEF*>(at + dcsBytes + marksBytes);
    placeWindow(array, at + windowAt);
    return true;
}

// A component read whole: its DCs, its rows packed, and the window whole.
bool keepPacked(jvirt_barray_control& array)
{
    array.packed = std::make_unique<JpegPackedRows>();
    if (!array.packed->reserve(array.blocksPerRow, array.rows))
        return false;
    const std::size_t dcsBytes = wholePages(std::size_t(array.blocksPerRow) * array.rows * sizeof(JCOEF));
    array.bytes = dcsBytes + windowBytes(array);
    void* start = mmap(nullptr, array.bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (start == MAP_FAILED)
        return false;
    array.pages = start;
    array.dcs = static_cast<JCOEF*>(start);
    placeWindow(array, static_cast<std::uint8_t*>(start) + dcsBytes);
    return true;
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

// Whether any of the coefficients from..to, in zigzag order, lies outside a block's n x n corner.
bool beyondCorner(int from, int to, int n)
{
    for (int k = std::max(from, 0); k <= std::min(to, DCTSIZE2 - 1); ++k) {
        if (jpeg_natural_order[k] / DCTSIZE >= n || jpeg_natural_order[k] % DCTSIZE >= n)
            return true;
    }
    return false;
}

Held heldFor(const jvirt_barray_control& array, const jpeg_decompress_struct& info, bool writable)
{
    if (!writable)
        return array.packed ? Held::whole : Held::corner;
    if (info.progressive_mode && info.Se == 0)
        return Held::dcs;
    if (array.packed)
        return Held::whole;
    if (!array.keepsNonZero() || !beyondCorner(info.Ss, info.Se, array.corner))
        return Held::corner;
    return info.Ah == 0 ? Held::cornerOverZeros : Held::cornerAndMarks;
}

// One row of the window's blocks, from the block `first` on, from what is kept of them, n x n
// coefficients each, n known when compiled so that the copies unroll (1 for the DC alone, which a
// scan of the DCs reads alone). Outside the corner a block holds what the last rows there left,
// zeros, or -1 for a coefficient not kept but not zero: the IDCT does not read it, and a scan
// refining it sees it is not zero, which is all it asks.
template <int N> void unpackBlocks(const jvirt_barray_control& array, std::size_t first, JBLOCKROW blocks, Held held)
{
    const JCOEF* rest = array.rest + first * (N * N - 1);
    for (JDIMENSION b = 0; b < array.blocksPerRow; ++b, rest += N * N - 1) {
        JCOEF* block = blocks[b];
        if (held == Held::cornerOverZeros)
            fillNonZero(block, 0);
        else if (held == Held::cornerAndMarks)
            fillNonZero(block, array.marks[first + b]);
        block[0] = array.dcs[first + b];
        if (N == 1)
            continue;
        std::memcpy(block + 1, rest, sizeof(JCOEF) * (N - 1));
        for (int r = 1; r < N; ++r)
            std::memcpy(block + r * DCTSIZE, rest + N - 1 + (r - 1) * N, sizeof(JCOEF) * N);
    }
}

// What is kept of one row of the window's blocks after libjpeg wrote to them. Over zeros, the
// coefficients a first scan left zero keep what earlier scans made of them.
template <int N> void packBlocks(jvirt_barray_control& array, std::size_t first, JBLOCKROW blocks, Held held)
{
    JCOEF* rest = array.rest + first * (N * N - 1);
    for (JDIMENSION b = 0; b < array.blocksPerRow; ++b, rest += N * N - 1) {
        const JCOEF* block = blocks[b];
        if (held == Held::cornerOverZeros)
            array.marks[first + b] |= nonZeroCoefficients(block);
        else if (held == Held::cornerAndMarks)
            array.marks[first + b] = nonZeroCoefficients(block);
        array.dcs[first + b] = block[0];
        if (N == 1)
            continue;
        std::memcpy(rest, block + 1, sizeof(JCOEF) * (N - 1));
        for (int r = 1; r < N; ++r)
            std::memcpy(rest + N - 1 + (r - 1) * N, block + r * DCTSIZE, sizeof(JCOEF) * N);
    }
}

// The window's blocks from what is kept, or what is kept from them; false when there is no room.
bool moveWindow(jvirt_barray_control& array, bool toWindow, Held held)
{
    if (held == Held::whole) {
        for (JDIMENSION row = 0; row < array.windowCount; ++row) {
            const JDIMENSION at = array.windowStart + row;
            JCOEF* dcs = array.dcs + std::size_t(at) * array.blocksPerRow;
            JBLOCKROW blocks = array.rowStarts[row];
            if (toWindow) {
                array.packed->unpack(at, blocks);
                for (JDIMENSION b = 0; b < array.blocksPerRow; ++b)
                    blocks[b][0] = dcs[b];
                continue;
            }
            for (JDIMENSION b = 0; b < array.blocksPerRow; ++b)
                dcs[b] = blocks[b][0];
            if (!array.packed->pack(at, blocks))
                return false;
        }
        return true;
    }
    const int corner = held == Held::dcs ? 1 : array.corner;
    for (JDIMENSION row = 0; row < array.windowCount; ++row) {
        const std::size_t first = std::size_t(array.windowStart + row) * array.blocksPerRow;
        JBLOCKROW blocks = array.rowStarts[row];
        auto move = [&]<int N>() {
            if (toWindow)
                unpackBlocks<N>(array, first, blocks, held);
            else
                packBlocks<N>(array, first, blocks, held);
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
    return true;
}

// Once every scan is in, libjpeg reads the rows out one after another and never comes back: the
// rows before that one go back to the system as it goes, so that the picture's pixels, written
// meanwhile, do not come on top of all its coefficients. A few pages at a time: fewer calls, and
// little left at the end.
void releaseRowsBefore(jvirt_barray_control& array, JDIMENSION row)
{
    if (row <= array.releasedBefore)
        return;
    const auto release = [&](void* run, std::size_t blockBytes) {
        constexpr std::size_t step = std::size_t(256) << 10;
        const std::size_t rowBytes = std::size_t(array.blocksPerRow) * blockBytes;
        const std::size_t from = array.releasedBefore * rowBytes / step * step, to = row * rowBytes / step * step;
        if (to > from)
            madvise(static_cast<char*>(run) + from, to - from, MADV_DONTNEED);
    };
    release(array.dcs, sizeof(JCOEF));
    if (array.packed) {
        array.packed->releaseBefore(row);
    } else {
        if (array.marks)
            release(array.marks, sizeof(std::uint64_t));
        release(array.rest, std::size_t(array.corner * array.corner - 1) * sizeof(JCOEF));
    }
    array.releasedBefore = row;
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
        if (!keepPacked(*array))
            ERREXIT1(info, JERR_OUT_OF_MEMORY, 4);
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
    if (rows > array->rowStarts.size())
        ERREXIT(info, JERR_BAD_VIRTUAL_ACCESS);
    // Installed on decompressors only.
    const Held held = heldFor(*array, *reinterpret_cast<j_decompress_ptr>(info), writable);
    if (startRow < array->windowStart || startRow + rows > array->windowStart + array->windowCount ||
        held != array->windowHolds) {
        if (array->windowWritten && !moveWindow(*array, false, array->windowHolds))
            ERREXIT(info, JERR_BAD_VIRTUAL_ACCESS);
        // Reading the picture out, libjpeg's smoothing of blocks whose detail never came reads rows
        // past those it asks for, within as many as it said it would: the window brings them all,
        // as libjpeg's own array would have them.
        const auto room = JDIMENSION(array->rowStarts.size());
        array->windowStart = startRow;
        array->windowCount = writable ? rows : std::min(startRow + room, array->rows) - startRow;
        moveWindow(*array, true, held);
        array->windowHolds = held;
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
