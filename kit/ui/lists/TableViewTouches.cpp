// How a table answers fingers: a tap selects a row (highlighted while the finger is down), a
// sideways swipe shows or hides a row's delete button, a finger on the index strip jumps to a
// section (TableIndexStrip), and a drag scrolls (ScrollView).
#include "kit/ui/lists/TableView.h"

#include "kit/ui/gestures/PanGestureRecognizer.h"
#include "kit/ui/lists/detail/TableIndexStrip.h"
#include "kit/ui/Touch.h"

#include <cmath>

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
            hasRow_ = table_.indexPathForRowAtPoint(touches.front()->location(&table_), row_);
        PanGestureRecognizer::touchesBegan(touches);
    }
    bool startedOnRow(IndexPath& row) const
    {
        if (hasRow_)
            row = row_;
        return hasRow_;
    }

protected:
    bool canBeginWith(Point t) const override { return std::abs(t.x) > std::abs(t.y); }

private:
    TableView& table_; // the table owns this recogniser
    bool hasRow_ = false;
    IndexPath row_;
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
        IndexPath row;
        return table_.hasConfirmation_ || (table_.swipe_->startedOnRow(row) && table_.canSwipe(row));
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
        IndexPath row;
        if (g.view() == this && g.state() == GestureState::Ended && swipe_->startedOnRow(row))
            swiped(row, swipe_->translationInView(this).x);
    });
    addGestureRecognizer(swipe_);
    panGestureRecognizer().setDelegate(recognizers_);
}

bool TableView::canSwipe(const IndexPath& path)
{
    auto source = dataSource();
    return source && geometry_.contains(path) && source->canEditRowAtIndexPath(*this, path)
        && delegateOrDefault().editingStyleForRowAtIndexPath(*this, path) == TableViewCellEditingStyle::Delete;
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
    hasConfirmation_ = true;
    confirmation_ = path;
    std::weak_ptr<View> weak = weak_from_this();
    cell->showDeleteConfirmation(delegateOrDefault().titleForDeleteConfirmationButton(*this, path), [weak, path] {
        auto self = std::static_pointer_cast<TableView>(weak.lock());
        if (!self)
            return;
        self->hideDeleteConfirmation();
        if (auto source = self->dataSource())
            source->commitEditingStyle(*self, TableViewCellEditingStyle::Delete, path);
    });
}

// Selection by touch ------------------------------------------------------------------------------

void TableView::highlight(const IndexPath& path, bool on)
{
    if (auto cell = cellForRowAtIndexPath(path))
        cell->setHighlighted(on);
}

void TableView::touchesBegan(const Touches& touches)
{
    touching_ = false;
    if (touches.empty())
        return;
    // A touch while a delete button shows only puts it away.
    if (hasConfirmation_) {
        hideDeleteConfirmation();
        return;
    }
    if (!allowsSelection_ || !indexPathForRowAtPoint(touches.front()->location(this), touched_))
        return;
    touching_ = true;
    highlight(touched_, true);
}

void TableView::touchesMoved(const Touches& touches)
{
    IndexPath under;
    if (!touching_ || touches.empty()
        || (indexPathForRowAtPoint(touches.front()->location(this), under) && under == touched_))
        return;
    touching_ = false;
    highlight(touched_, false);
}

void TableView::touchesEnded(const Touches&)
{
    if (!touching_)
        return;
    touching_ = false;
    highlight(touched_, false);
    selectByTouch(touched_);
}

void TableView::touchesCancelled(const Touches&)
{
    if (touching_)
        highlight(touched_, false);
    touching_ = false;
}

void TableView::selectByTouch(const IndexPath& path)
{
    auto keep = shared_from_this(); // the delegate may let the table go
    if (!geometry_.contains(path))
        return;
    TableViewDelegate& d = delegateOrDefault();
    auto delegate = delegate_.lock();
    if (hasSelection_ && selected_ != path) {
        const IndexPath old = selected_;
        deselectRowAtIndexPath(old, false);
        d.didDeselectRowAtIndexPath(*this, old);
    }
    hasSelection_ = true;
    selected_ = path;
    if (auto cell = cellForRowAtIndexPath(path))
        cell->setSelected(true);
    d.didSelectRowAtIndexPath(*this, path);
}

} // namespace kit
