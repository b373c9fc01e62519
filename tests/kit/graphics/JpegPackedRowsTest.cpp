#include "kit/graphics/JpegPackedRows.h"

#include <gtest/gtest.h>

#include <vector>

namespace jpeg_packed_rows_test {

// Rows a page or more each, so that giving back what a row leaves behind gives back whole pages.
constexpr std::size_t blocksPerRow = 64, rows = 4;

// A row of blocks, a block's coefficients after another, the DCs zero (kept apart); seed 0 for all
// zero.
std::vector<JCOEF> rowOf(int seed)
{
    std::vector<JCOEF> coefficients(blocksPerRow * DCTSIZE2);
    for (std::size_t i = 0; seed != 0 && i < coefficients.size(); ++i)
        coefficients[i] = i % 5 == 0 || i % DCTSIZE2 == 0 ? JCOEF(0) : JCOEF(seed * 1000 + int(i % DCTSIZE2));
    return coefficients;
}

JBLOCKROW blocksOf(std::vector<JCOEF>& coefficients)
{
    return reinterpret_cast<JBLOCKROW>(coefficients.data());
}

bool holds(const kit::JpegPackedRows& packed, std::size_t row, int seed)
{
    std::vector<JCOEF> coefficients(blocksPerRow * DCTSIZE2, JCOEF(-1));
    packed.unpack(row, blocksOf(coefficients));
    return coefficients == rowOf(seed);
}

// libjpeg writes the rows in order, scan after scan; written in another order they still keep what
// they were given, though nothing behind them can go back then.
TEST(JpegPackedRows, KeepsEachRowWhateverTheOrderRowsAreWrittenIn)
{
    kit::JpegPackedRows packed;
    ASSERT_TRUE(packed.reserve(blocksPerRow, rows));
    for (std::size_t row = 0; row < rows; ++row)
        EXPECT_TRUE(holds(packed, row, 0)) << "fresh row " << row;
    struct Write {
        std::size_t row;
        int seed;
    };
    // A scan in order; then rows 3, 2 and 0 written in that order, and 3 again, which leaves the
    // other rows where they lie out of order.
    const Write writes[] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {3, 5}, {2, 6}, {0, 7}, {3, 8}};
    std::vector<int> seeds(rows, 0);
    for (const Write& write : writes) {
        std::vector<JCOEF> coefficients = rowOf(write.seed);
        ASSERT_TRUE(packed.pack(write.row, blocksOf(coefficients)));
        seeds[write.row] = write.seed;
        for (std::size_t row = 0; row < rows; ++row)
            EXPECT_TRUE(holds(packed, row, seeds[row])) << "row " << row << " after row " << write.row;
    }
    // Read out: each row is read after those before it went back.
    for (std::size_t row = 0; row < rows; ++row) {
        packed.releaseBefore(row);
        EXPECT_TRUE(holds(packed, row, seeds[row])) << "read out, row " << row;
    }
}

} // namespace jpeg_packed_rows_test
