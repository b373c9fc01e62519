// How a table answers fingers: a tap selects a row as in every list (ListView.h), a sideways swipe
// shows or hides a row's delete button, a finger on the index strip jumps to a section
// (TableIndexStrip), and a drag scrolls (ScrollView).
#include "kit/ui/lists/TableView.h"

#include "kit/foundation/BindWeak.h"
#include "kit/ui/gestures/PanGestureRecognizer.h"
#include "kit/ui/lists/detail/TableIndexStrip.h"
#include "kit/ui/Touch.h"

#include <cmath>
#include <optional>

namespace kit {
namespace {

// How far a swipe must go to show or hide a delete button.
constexpr double swipeDistance = 30;

} // namespace

// A sideways drag over a row; remembers the row it started on.
class TableView::Swipe : public PanGestureRecognizer {
public:
    explicit Swipe(TableView& table) : table_(table) {}

    void touchesBegan(const Touches& touches) override
    {
        // The first finger of the gesture (it is already among the tracked ones).
        if (!touches.empty() && trackedTouches().size() == touches.size())
            row_ = table_.indexPathForRowAtPoint(touches.front()->location(&table_));
        PanGestureRecognizer::touchesBegan(touches);
    }
    const std::optional<IndexPath>& startedOnRow() const { return row_; }

protected:
    bool canBeginWith(Point t) const override { return std::abs(t.x) > std::abs(t.y); }

private:
    TableView& table_; // the table owns this recogniser
    std::optional<IndexPath> row_;
};

// Keeps the table's recognisers off the index strip, and swipes to editable rows.
class TableView::Recognizers : public GestureRecognizerDelegate {
public:
    explicit Recognizers(TableView& table) : table_(table) {}

    bool gestureRecognizerShouldReceiveTouch(GestureRecognizer&, const Touch& touch) override
    {
        const auto& strip = table_.indexStrip_;
        return !strip || !strip->bounds().contains(touch.location(strip.get()));
    }
    bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) override
    {
        if (&recognizer != table_.swipe_.get())
            return true;
        const auto& row = table_.swipe_->startedOnRow();
        return table_.confirmation_ || (row && table_.canSwipe(*row));
    }

private:
    TableView& table_;
};

void TableView::setUpRecognizers()
{
    recognizers_ = std::make_shared<Recognizers>(*this);
    swipe_ = std::make_shared<Swipe>(*this);
    swipe_->setDelegate(recognizers_);
    swipe_->addTarget([this](GestureRecognizer& g) {
        const auto& row = swipe_->startedOnRow();
        if (g.view() == this && g.state() == GestureState::Ended && row)
            swiped(*row, swipe_->translationInView(this).x);
    });
    addGestureRecognizer(swipe_);
    panGestureRecognizer().setDelegate(recognizers_);
}

bool TableView::canSwipe(const IndexPath& path)
{
    auto source = dataSource();
    return source && geometry_.contains(path) && source->canEditRowAtIndexPath(*this, path) &&
        delegateOrDefault()->editingStyleForRowAtIndexPath(*this, path) == TableViewCellEditingStyle::Delete;
}

void TableView::swiped(const IndexPath& path, double translation)
{
    if (translation > -swipeDistance) {
        if (translation >= swipeDistance)
            hideDeleteConfirmation();
        return;
    }
    hideDeleteConfirmation();
    auto cell = cellForRowAtIndexPath(path);
    if (!cell || !canSwipe(path))
        return;
    confirmation_ = path;
    cell->showDeleteConfirmation(
        delegateOrDefault()->titleForDeleteConfirmationButton(*this, path), bindWeak(this, [path](TableView& self) {
            self.hideDeleteConfirmation();
            if (auto source = self.dataSource())
                source->commitEditingStyle(self, TableViewCellEditingStyle::Delete, path);
        }));
}

// Touches on rows ----------------------------------------------------------------------------------

void TableView::touchesBegan(const Touches& touches)
{
    // A touch while a delete button shows only puts it away.
    if (confirmation_ && !touches.empty()) {
        forgetTouch();
        hideDeleteConfirmation();
        return;
    }
    ListView::touchesBegan(touches);
}

} // namespace kit
