#include "app/Library/Base/DDPagedLoader.h"

#include "app/Library/Base/DDTableViewController.h"
#include "app/Library/Category/UIScrollView+DDRefresh.h"
#include "app/Library/NetManager/DDNetManager.h"
#include "app/Library/NetManager/NSError+dd.h"
#include "kit/foundation/Value.h"

#include <utility>

void DDPagedLoader::loadFirstPage(const std::string& path, const kit::Value& parameters, Shows shows)
{
    send(path, parameters, shows, false);
}

void DDPagedLoader::loadNextPage(const std::string& path, const kit::Value& parameters, Shows shows)
{
    // The first page on its way sets paging again when it comes.
    if (loadingFirstPage())
        return;
    send(path, parameters, shows, true);
}

void DDPagedLoader::send(const std::string& path, const kit::Value& parameters, Shows shows, bool nextPage)
{
    stopFor(shows);
    nextPage_ = nextPage;
    shows_ = shows;
    if (shows == Shows::LoadingState)
        screen_.showLoading(true);
    // The loader's own token holds the request: it cannot answer once the loader is gone.
    request_ = DDNetManager::requestWithPath(
        path, parameters, [this](const kit::Value& payload) { arrived(payload); },
        [this](const kit::Error& error) { failed(error); });
    out_ = true;
}

void DDPagedLoader::stop()
{
    stopFor(Shows::Nothing);
}

void DDPagedLoader::stopFor(Shows next)
{
    request_.cancel();
    // A stopped load ends only its own pull. The header is one: when the next load is a pull, the
    // spinner turning now is that pull's, begun just before it asked.
    if (out_)
        ended(shows_ == Shows::Pull && next != Shows::Pull);
}

void DDPagedLoader::ended(bool endPull)
{
    request_.detach();
    out_ = false;
    if (std::exchange(shows_, Shows::Nothing) == Shows::LoadingState)
        screen_.showLoading(false);
    if (const auto& table = screen_.tableView(); table && endPull)
        UIScrollView::dd_endPullToRefresh(*table);
}

void DDPagedLoader::setPagingOn(bool on)
{
    pagingOn_ = on;
    if (const auto& table = screen_.tableView())
        UIScrollView::dd_setLoadMoreEnabled(*table, on);
}

void DDPagedLoader::arrived(const kit::Value& payload)
{
    // An answer ends any pull: no pull starts while a page is out without replacing it.
    ended(true);
    if (auto more = list_.takeLoadedPage(payload, nextPage_))
        return setPagingOn(*more);
    failed(NSError::dd_errorWithReason("本地数据解析错误!", -1));
}

void DDPagedLoader::failed(const kit::Error& error)
{
    ended(true);
    NSError::dd_showHudTip(error);
    setPagingOn(list_.loadedPageFailed(nextPage_));
}
