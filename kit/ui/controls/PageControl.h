#pragma once
// Page dots: one 7-point dot per page, 9 points apart, centred; the current page's dot in its own
// colour. A tap on the right half goes one page on, on the left half one page back (value changed).
// With hidesForSinglePage and at most one page it shows and takes nothing.
#include "kit/ui/controls/Control.h"

namespace kit {

class PageControl : public Control {
public:
    static constexpr double dotSize = 7;
    static constexpr double dotSpacing = 9;
    static constexpr double height = 37;

    explicit PageControl(const Rect& frame = {});

    int numberOfPages() const { return numberOfPages_; }
    void setNumberOfPages(int pages);
    // Kept within 0 and numberOfPages - 1.
    int currentPage() const { return currentPage_; }
    void setCurrentPage(int page);
    bool hidesForSinglePage() const { return hidesForSinglePage_; }
    void setHidesForSinglePage(bool hides);
    Color pageIndicatorTintColor() const { return pageTint_; }
    void setPageIndicatorTintColor(Color color);
    Color currentPageIndicatorTintColor() const { return currentTint_; }
    void setCurrentPageIndicatorTintColor(Color color);

    Size sizeForNumberOfPages(int pages) const;
    Size intrinsicContentSize() const override { return sizeForNumberOfPages(numberOfPages_); }
    Size sizeThatFits(Size) const override { return sizeForNumberOfPages(numberOfPages_); }
    std::shared_ptr<View> hitTest(Point point) override;
    void draw(Canvas& canvas, const Rect& rect) override;

protected:
    void touchEndedInside(const Touch& touch) override;

private:
    bool showsNothing() const { return hidesForSinglePage_ && numberOfPages_ <= 1; }

    int numberOfPages_ = 0;
    int currentPage_ = 0;
    bool hidesForSinglePage_ = false;
    Color pageTint_ = Color::white(1, 0.2);
    Color currentTint_ = Color::white(1);
};

} // namespace kit
