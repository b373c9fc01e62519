#pragma once
// A screen test of a list that pages through the fake service: its rows and load-more footer, a
// pull from the top, the next page, and the paging every such list does by the size of its pages.
#include "app/Library/Category/UIScrollView+DDRefresh.h"
#include "app/Library/Widget/DDLoadMoreView.h"
#include "kit/testing/Loop.h"
#include "kit/ui/lists/TableView.h"
#include "tests/support/ScreenFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

namespace tillora::test {

inline std::shared_ptr<DDLoadMoreView> loadMoreFooter(const kit::TableView& table)
{
    for (const auto& subview : table.subviews())
        if (auto found = std::dynamic_pointer_cast<DDLoadMoreView>(subview))
            return found;
    return nullptr;
}

} // namespace tillora::test

class PagedListFixture : public ServiceScreenFixture {
protected:
    // The list's pages come from the path.
    explicit PagedListFixture(std::string path) : path_(std::move(path)) {}

    virtual kit::TableView& table() const = 0;
    // The list's model, which each first page replaces.
    virtual std::shared_ptr<const void> shownPage() const = 0;

    int rows() const { return table().numberOfRowsInSection(0); }
    std::shared_ptr<DDLoadMoreView> footer() const { return tillora::test::loadMoreFooter(table()); }

    // Runs the step and waits until the first page it asks for has replaced the list.
    void firstPage(const std::function<void()>& step)
    {
        auto before = shownPage();
        step();
        waitFor(
            [&] {
                auto now = shownPage();
                return now && now != before;
            },
            "a first page");
    }

    // From the top of the list, as a finger pulls.
    void pull()
    {
        table().setContentOffset({0, 0});
        kit::testing::runUntilIdle();
        UIScrollView::dd_beginPullToRefresh(table());
    }

    // Drags past the end, where the footer asks for the next page; a short list is dragged up a little.
    void scrollToEnd()
    {
        // The answer may land while the loop turns: a request the service saw also tells that the footer asked.
        const std::size_t sent = service.requests(path_).size();
        auto asked = [&] { return footer()->loading() || service.requests(path_).size() > sent; };
        // Rows measured as they come into sight change the content's height: go to the end twice.
        for (int pass = 0; pass < 2 && !asked(); ++pass) {
            table().setContentOffset({0, std::max(0.0, table().contentSize().height - table().bounds().height()) + 20});
            kit::testing::runUntilIdle();
        }
        ASSERT_TRUE(asked()) << "the footer asked";
    }

    // The next page, answered.
    void nextPage()
    {
        const std::size_t sent = service.requests(path_).size();
        scrollToEnd();
        waitFor([&] { return service.answered(path_) > sent && !footer()->loading(); }, "the next page");
    }

    // A first page of one size, then (unless `nextPage` is -1) a next page of another.
    struct PagingCase {
        int firstPage;
        bool pagingAfterFirst;
        int nextPage;
        bool pagingAfterNext;
    };

    // Pulls each case's first page, then pages on, as `page(firstId, count)` answers: the footer shows
    // whether paging goes on, each next page asks for 20 from the count of rows so far.
    // `afterNext` checks what else the list shows after a case's next page.
    void expectPagingBySize(std::initializer_list<PagingCase> cases, const std::function<std::string(int, int)>& page,
        const std::function<void(const PagingCase&)>& afterNext = {})
    {
        for (const PagingCase& c : cases) {
            SCOPED_TRACE(c.firstPage);
            service.answerJSON(path_, page(1, c.firstPage));
            firstPage([&] { pull(); });
            ASSERT_EQ(rows(), c.firstPage);
            EXPECT_EQ(footer()->enabled(), c.pagingAfterFirst);
            if (c.nextPage < 0)
                continue;

            service.answerJSON(path_, page(100, c.nextPage));
            nextPage();
            auto sent = service.requests(path_).back();
            EXPECT_EQ(sent.field("pn"), std::to_string(c.firstPage)) << "the count of rows so far";
            EXPECT_EQ(sent.field("rn"), "20");
            EXPECT_EQ(rows(), c.firstPage + c.nextPage);
            EXPECT_EQ(footer()->enabled(), c.pagingAfterNext);
            if (afterNext)
                afterNext(c);
        }
    }

private:
    std::string path_;
};
