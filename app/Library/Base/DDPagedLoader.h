#pragma once
// Paging for a list screen: the one page load that is on its way, a first page (an opening, a pull,
// a new word) or the next one (the footer), and every loading state around it: the pull, the
// footer, the screen's loading state and the error tip. A first page replaces whatever load is out:
// the older request stops and the state it showed ends, so a page of the old list never lands on
// the new one. A next page is not asked while a first page is out: it would continue the rows that
// first page replaces, and the first page's answer sets the footer again. A read: the request stops
// with the screen (the loader is its member). Main thread only.
#include "kit/foundation/Cancellable.h"
#include "kit/foundation/Error.h"
#include "kit/foundation/ValueFwd.h"

#include <optional>
#include <string>

class DDTableViewController;

// What a list does with its pages.
class DDPagedList {
public:
    virtual ~DDPagedList() = default;
    // Takes a page in, replacing the rows (first page) or after them (next page); answers whether
    // paging goes on, or none when the answer cannot be read (then it goes as a failure whose tip is
    // "本地数据解析错误!").
    virtual std::optional<bool> takeLoadedPage(const kit::Value& payload, bool nextPage) = 0;
    // A page failed: whatever else the list does then; answers whether paging goes on.
    virtual bool loadedPageFailed(bool /*nextPage*/) { return false; }
};

class DDPagedLoader {
public:
    // The screen whose table, pull, footer and loading state the loader drives, and what it does
    // with pages; usually both the same object, which owns the loader.
    DDPagedLoader(DDTableViewController& screen, DDPagedList& list) : screen_(screen), list_(list) {}

    // What shows while a page is out: the pull that asked for it, the screen's loading state, or
    // nothing. Its answer, or a newer first page, ends it; an answer ends any pull.
    enum class Shows { Pull, LoadingState, Nothing };

    bool loadingFirstPage() const { return out_ && !nextPage_; }
    // The footer's last state, for a table made after a page came.
    bool pagingOn() const { return pagingOn_; }

    // Replaces any load out.
    void loadFirstPage(const std::string& path, const kit::Value& parameters, Shows shows);
    // Nothing while a first page is out.
    void loadNextPage(const std::string& path, const kit::Value& parameters, Shows shows = Shows::Nothing);
    // Stops the load that is out and ends what it showed.
    void stop();
    void setPagingOn(bool on);

private:
    // Stops the load out and asks for the page.
    void send(const std::string& path, const kit::Value& parameters, Shows shows, bool nextPage);
    // Stops the load out, to be followed by one that shows `next`.
    void stopFor(Shows next);
    void arrived(const kit::Value& payload);
    void failed(const kit::Error& error);
    void ended(bool endPull);

    DDTableViewController& screen_;
    DDPagedList& list_;
    kit::Cancellable request_;
    bool out_ = false;
    bool nextPage_ = false;
    Shows shows_ = Shows::Nothing;
    bool pagingOn_ = false;
};
