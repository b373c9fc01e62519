#pragma once
// The one page load of a list that is on its way: a first page (an opening, a pull, a new word) or
// a later one (the footer). A first page replaces whatever load is out: the older request stops and
// the loading state it showed ends (its pull, its spinner), so nothing keeps turning for an answer
// that will never come. A later page is not asked while a first page is out: it would continue the
// rows that first page replaces, and the first page's answer sets the footer again. A read: the
// request stops with the list, and no end runs then, the views being gone. Main thread only.
#include "kit/foundation/Cancellable.h"

#include <functional>

class DDListLoad {
public:
    bool loadingFirstPage() const { return firstPage_; }

    // Stops the load that is out and ends its loading state. Called before a new first page shows
    // its own, so that the older one's end cannot take the newer one's down.
    void stop();
    // Holds a first page; `end` takes down the loading state it shows.
    void startFirstPage(kit::Cancellable request, std::function<void()> end);
    void startLaterPage(kit::Cancellable request);
    // The answer of the load that is out has come: nothing is left to stop.
    void ended();

private:
    kit::Cancellable request_;
    std::function<void()> end_;
    bool firstPage_ = false;
};
