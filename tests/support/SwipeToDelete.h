#pragma once
// The finger's way to delete a table row: a left swipe over its cell, then the uncovered "删除".
#include "kit/testing/Find.h"
#include "kit/testing/Finger.h"
#include "kit/ui/Window.h"

#include <gtest/gtest.h>

namespace tillora::test {

// Uncovers the cell's delete button when its row may be deleted.
inline void swipeRowLeft(kit::View& cell)
{
    kit::Window* window = cell.window();
    ASSERT_NE(window, nullptr) << "the cell is on screen";
    const kit::Rect frame = cell.convertRect(cell.bounds(), window);
    kit::testing::swipe(*window, {frame.maxX() - 30, frame.midY()}, {frame.maxX() - 180, frame.midY() + 2});
}

inline void swipeToDelete(kit::View& cell)
{
    swipeRowLeft(cell);
    kit::Window* window = cell.window();
    ASSERT_NE(window, nullptr);
    auto button = kit::testing::findViewByText(*window, "删除");
    ASSERT_NE(button, nullptr) << "the delete button";
    kit::testing::tap(*button);
}

} // namespace tillora::test
