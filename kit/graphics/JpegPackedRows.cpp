#include "kit/graphics/JpegPackedRows.h"

#include "kit/graphics/JpegBlockBits.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

namespace kit {
namespace {

std::size_t pageBytes()
{
    return std::size_t(sysconf(_SC_PAGESIZE));
}

// Address space only: a page is backed once written, and small pages, so that a run can go back a
// few pages at a time as a scan leaves them.
void* mapUnbacked(std::size_t bytes)
{
    void* start = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    return start == MAP_FAILED ? nullptr : start;
}

} // namespace

JpegPackedRows::~JpegPackedRows()
{
    for (const Run& run : runs_) {
        if (run.values)
            munmap(run.values, capacity_ * sizeof(JCOEF));
    }
    if (marks_)
        munmap(marks_, marksBytes_);
}

bool JpegPackedRows::reserve(std::size_t blocksPerRow, std::size_t rows)
{
    blocksPerRow_ = blocksPerRow;
    rows_.assign(rows, Row{});
    capacity_ = blocksPerRow * (rows + 1) * DCTSIZE2; // every coefficient, and a row to write the last in
    marksBytes_ = blocksPerRow * rows * sizeof(std::uint64_t);
    marks_ = static_cast<std::uint64_t*>(mapUnbacked(marksBytes_));
    for (Run& run : runs_)
        run.values = static_cast<JCOEF*>(mapUnbacked(capacity_ * sizeof(JCOEF)));
    return marks_ && runs_[0].values && runs_[1].values;
}

void JpegPackedRows::unpack(std::size_t row, JBLOCKROW blocks) const
{
    const Row& at = rows_[row];
    const JCOEF* values = at.run >= 0 ? runs_[at.run].values + at.at : nullptr;
    const std::uint64_t* marks = marks_ + row * blocksPerRow_;
    for (std::size_t b = 0; b < blocksPerRow_; ++b) {
        JCOEF* block = blocks[b];
        std::memset(block, 0, sizeof(JBLOCK));
        for (std::uint64_t bits = marks[b]; bits; bits &= bits - 1)
            block[std::countr_zero(bits)] = *values++;
    }
}

bool JpegPackedRows::pack(std::size_t row, JBLOCKROW blocks)
{
    Row& at = rows_[row];
    const int from = at.run;
    const int to = from >= 0 ? 1 - from : writing_;
    Run& run = runs_[to];
    if (run.used + blocksPerRow_ * DCTSIZE2 > capacity_)
        return false;
    std::uint64_t* marks = marks_ + row * blocksPerRow_;
    JCOEF* const start = run.values + run.used;
    JCOEF* values = start;
    for (std::size_t b = 0; b < blocksPerRow_; ++b) {
        marks[b] = nonZeroCoefficients(blocks[b]) & ~std::uint64_t(1); // the DC is kept apart
        for (std::uint64_t bits = marks[b]; bits; bits &= bits - 1)
            *values++ = blocks[b][std::countr_zero(bits)];
    }
    at = Row{};
    if (values > start) {
        if (run.live > 0 && row <= run.lastRow)
            run.inOrder = false;
        at = Row{to, run.used};
        run.used += std::size_t(values - start);
        ++run.live;
        run.lastRow = row;
        writing_ = to;
    }
    if (from >= 0) {
        --runs_[from].live;
        releaseUnused(from, 0);
    }
    return true;
}

void JpegPackedRows::releaseBefore(std::size_t row)
{
    for (int run = 0; run < 2; ++run)
        releaseUnused(run, row);
}

void JpegPackedRows::releaseUnused(int index, std::size_t deadBefore)
{
    Run& run = runs_[index];
    const std::size_t page = pageBytes();
    std::size_t before = 0; // bytes no longer needed at the run's start
    if (run.live == 0) {
        before = (run.used * sizeof(JCOEF) + page - 1) / page * page;
    } else if (run.inOrder) {
        std::size_t first = std::max(run.firstLive, deadBefore);
        while (first < rows_.size() && rows_[first].run != index)
            ++first;
        run.firstLive = first;
        before = (first < rows_.size() ? rows_[first].at : run.used) * sizeof(JCOEF) / page * page;
    }
    if (before > run.releasedBytes) {
        madvise(reinterpret_cast<char*>(run.values) + run.releasedBytes, before - run.releasedBytes, MADV_DONTNEED);
        run.releasedBytes = before;
    }
    if (run.live == 0) // empty: written again from its start
        run = Run{run.values};
}

} // namespace kit
