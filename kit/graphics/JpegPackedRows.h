#pragma once
// The coefficients of a component read whole but its DCs, which the caller keeps apart, kept between
// a progressive JPEG's scans in as few bytes as they are: which of each block's coefficients are not
// zero, and those alone, a row of blocks after another. A photo's blocks hold about ten such of
// their 64, so its coefficients take a fifth of libjpeg's array. Part of the coefficient store of
// this folder.
#include <cstddef>
#include <cstdint>
#include <cstdio> // jpeglib.h uses FILE
#include <jpeglib.h>
#include <vector>

namespace kit {

class JpegPackedRows {
public:
    JpegPackedRows() = default;
    ~JpegPackedRows();
    JpegPackedRows(const JpegPackedRows&) = delete;
    JpegPackedRows& operator=(const JpegPackedRows&) = delete;

    // Room for that many rows of that many blocks, every coefficient zero; false when the system
    // has none.
    bool reserve(std::size_t blocksPerRow, std::size_t rows);
    // Row `row`'s blocks, their DCs zero.
    void unpack(std::size_t row, JBLOCKROW blocks) const;
    // Keeps row `row` as its blocks now are, in place of what was kept of it; false when there is no
    // room, which a scan going over the rows in order never meets.
    bool pack(std::size_t row, JBLOCKROW blocks);
    // The rows before that one are read out for good: what they keep goes back to the system.
    void releaseBefore(std::size_t row);

private:
    // Where a row's coefficients lie: in which of the two runs, from which of its coefficients.
    struct Row {
        int run = -1; // none: every block of the row is zero
        std::size_t at = 0;
    };
    // Rows are written to a run one after another; a scan moves each row it writes to the other
    // run, so that the run it leaves empties behind it and goes back to the system as it goes.
    struct Run {
        JCOEF* values = nullptr;
        std::size_t used = 0, live = 0; // coefficients written, and rows still there
        std::size_t releasedBytes = 0;
        std::size_t firstLive = 0; // no row before this one is there
        std::size_t lastRow = 0; // the row written last
        bool inOrder = true; // its rows lie in the order of their numbers
    };
    // Gives back the pages of that run before its first row still there, the rows before
    // `deadBefore` counting as gone; the whole run once no row is there.
    void releaseUnused(int run, std::size_t deadBefore);

    std::size_t blocksPerRow_ = 0;
    std::size_t capacity_ = 0; // coefficients a run has room for
    std::uint64_t* marks_ = nullptr; // a bit for each coefficient not zero, a block after another
    std::size_t marksBytes_ = 0;
    std::vector<Row> rows_;
    Run runs_[2];
    int writing_ = 0; // the run the rows of the scan at hand go to
};

} // namespace kit
