#include "kit/graphics/JpegCoefficientMemory.h"

#include "kit/foundation/LargePages.h"

#include <algorithm>
#include <cstdint>
#include <jerror.h>
#include <sys/mman.h>

// libjpeg leaves the type of its virtual arrays to the memory manager; this one is ours.
struct jvirt_barray_control {
    JDIMENSION blocksPerRow = 0, rows = 0, maxAccess = 0;
    void* pages = nullptr; // mapped at realize, and unmapped with the picture
    std::size_t bytes = 0;
    std::vector<JBLOCKROW> rowStarts; // of the whole array; of the window when only the DCs are kept
    // For a component whose blocks show their DC alone: each block's DC, at the start of the pages,
    // and after them the window, the rows libjpeg last asked for, whole.
    JCOEF* dcs = nullptr;
    JDIMENSION windowStart = 0, windowCount = 0;
    bool windowWritten = false;
};

namespace kit {
namespace {

// Zeroed pages of at least that many bytes, at a large page's edge so that every page can be large.
void* mapZeroed(std::size_t bytes, std::size_t& mapped)
{
    mapped = (bytes + largePageBytes - 1) / largePageBytes * largePageBytes;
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

// Pages of their own here too, so that they go back with the picture rather than stay with the
// decoding thread's heap.
bool keepDCsOnly(jvirt_barray_control& array)
{
    const std::size_t rowBytes = std::size_t(array.blocksPerRow) * sizeof(JBLOCK);
    const std::size_t dcBytes = std::size_t(array.blocksPerRow) * array.rows * sizeof(JCOEF);
    const std::size_t windowAt = (dcBytes + alignof(JBLOCK) - 1) / alignof(JBLOCK) * alignof(JBLOCK);
    const JDIMENSION windowRows = std::min(array.maxAccess, array.rows);
    array.bytes = windowAt + rowBytes * windowRows;
    void* pages = mmap(nullptr, array.bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED)
        return false;
    array.pages = pages;
    array.dcs = static_cast<JCOEF*>(pages);
    array.rowStarts.resize(windowRows);
    for (JDIMENSION row = 0; row < windowRows; ++row)
        array.rowStarts[row] = reinterpret_cast<JBLOCKROW>(static_cast<char*>(pages) + windowAt + rowBytes * row);
    return true;
}

// The window's rows of blocks brought to the DCs, or the DCs to the window's rows.
void moveDCs(jvirt_barray_control& array, bool toWindow)
{
    for (JDIMENSION row = 0; row < array.windowCount; ++row) {
        JCOEF* dc = array.dcs + std::size_t(array.windowStart + row) * array.blocksPerRow;
        JBLOCKROW blocks = array.rowStarts[row];
        for (JDIMENSION block = 0; block < array.blocksPerRow; ++block) {
            if (toWindow)
                blocks[block][0] = dc[block];
            else
                dc[block] = blocks[block][0];
        }
    }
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
    // libjpeg asks for one array per component, in order. At an eighth, the IDCT reads a block's DC
    // and nothing else.
    const auto* decompress = info->is_decompressor ? reinterpret_cast<j_decompress_ptr>(info) : nullptr;
    const bool byComponent = decompress && self.arrays_.size() == std::size_t(decompress->num_components);
    for (std::size_t c = 0; c < self.arrays_.size(); ++c) {
        const auto& array = self.arrays_[c];
        if (array->pages)
            continue;
        if (byComponent && decompress->comp_info[c].DCT_scaled_size == 1) {
            if (!keepDCsOnly(*array))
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
    if (!array->dcs)
        return array->rowStarts.data() + startRow;
    if (rows > array->rowStarts.size())
        ERREXIT(info, JERR_BAD_VIRTUAL_ACCESS);
    if (startRow < array->windowStart || startRow + rows > array->windowStart + array->windowCount) {
        if (array->windowWritten)
            moveDCs(*array, false);
        array->windowStart = startRow;
        array->windowCount = rows;
        moveDCs(*array, true);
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
