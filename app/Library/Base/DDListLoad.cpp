/*
 * Holds the single load that is out. Each start first stops the previous load, and ended forgets
 * the request without cancelling it.
 */
#include "app/Library/Base/DDListLoad.h"

#include <utility>

void DDListLoad::stop()
{
    request_.cancel();
    firstPage_ = false;
    // The end is taken out before it runs, so an end that calls stop again finds nothing to run.
    if (auto end = std::exchange(end_, nullptr))
        end();
}

void DDListLoad::startFirstPage(kit::Cancellable request, std::function<void()> end)
{
    stop();
    request_ = std::move(request);
    end_ = std::move(end);
    firstPage_ = true;
}

void DDListLoad::startLaterPage(kit::Cancellable request)
{
    stop();
    request_ = std::move(request);
}

void DDListLoad::ended()
{
    request_.detach();
    end_ = nullptr;
    firstPage_ = false;
}
