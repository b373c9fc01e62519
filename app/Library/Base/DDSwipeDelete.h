#pragma once
// Swipe-to-delete for a paged list whose rows are the entries of one page record (`page->list`):
// the entry leaves the list and its row goes at once, then the service is asked. A refusal shows
// its tip and puts the entry back at its former index, at most at the end, into that same page
// record, never into one loaded meanwhile: that came from the service and holds the entry if it is
// still there.
#include "app/Library/NetManager/DDNetManager.h"
#include "app/Library/NetManager/NSError+dd.h"
#include "kit/foundation/BindWeak.h"
#include "kit/foundation/Value.h"
#include "kit/ui/controls/StatusOverlay.h"
#include "kit/ui/lists/TableView.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>

namespace DDSwipeDelete {

template <class Page>
[[nodiscard]] kit::Cancellable deleteEntry(kit::TableView& table, const kit::IndexPath& indexPath,
    std::shared_ptr<Page> page, const std::string& path, const kit::Value& parameters)
{
    auto& list = page->list;
    const std::size_t index = static_cast<std::size_t>(indexPath.row);
    auto entry = list.at(index);
    list.erase(list.begin() + std::ptrdiff_t(index));
    table.deleteRowsAtIndexPaths({indexPath}, kit::TableViewRowAnimation::None);
    std::weak_ptr<kit::TableView> weakTable = kit::weakFrom(&table);
    return DDNetManager::requestWithPath(
        path, parameters, [](const kit::Value&) {},
        [page = std::move(page), entry = std::move(entry), index, weakTable](const kit::Error& error) {
            NSError::dd_showHudTip(error);
            auto& current = page->list;
            current.insert(current.begin() + std::ptrdiff_t(std::min(index, current.size())), entry);
            if (auto shown = weakTable.lock())
                shown->reloadData();
        });
}

} // namespace DDSwipeDelete
