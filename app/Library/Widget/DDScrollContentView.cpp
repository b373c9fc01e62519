/*
 * Keeps the enclosing scroll view's content size equal to this view's size after every resize.
 */
#include "app/Library/Widget/DDScrollContentView.h"

#include "kit/ui/lists/ScrollView.h"

void DDScrollContentView::sizeDidChange(kit::Size oldSize)
{
    kit::View::sizeDidChange(oldSize);
    if (auto* scroll = dynamic_cast<kit::ScrollView*>(superview()))
        scroll->setContentSize(bounds().size);
}
