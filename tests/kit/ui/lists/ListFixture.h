#pragma once
// Sets up a table or collection for the list tests: a "Cell" factory of the given cell class that
// counts what it makes, one object as data source and delegate, and the list shown in a window.
#include "kit/ui/View.h"

#include <memory>

namespace kit::test {

template <class Cell, class List, class Source>
void setUpList(View& window, const std::shared_ptr<List>& list, const std::shared_ptr<Source>& source, int& cellsMade)
{
    list->registerClass(
        [&cellsMade] {
            ++cellsMade;
            return std::make_shared<Cell>();
        },
        "Cell");
    list->setDataSource(source);
    list->setDelegate(source);
    window.addSubview(list);
}

} // namespace kit::test
