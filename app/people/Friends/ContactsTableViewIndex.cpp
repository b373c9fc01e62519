/*
 * Draws the letter strip and turns touches into selections. setTableViewIndexDelegate pulls the
 * titles into letters_, clears laidOut_ and lays out at once. layoutSubviews rebuilds the labels
 * only while laidOut_ is false, so later layout passes leave them as they are. A touch that begins
 * or moves reports the row under the finger. Its beginning and its end are also reported to the
 * delegate. indexes_ is only stored and handed back.
 */
#include "app/people/Friends/ContactsTableViewIndex.h"

#include "app/Library/Category/UIColor+Hex.h"
#include "kit/graphics/Font.h"
#include "kit/ui/controls/Label.h"
#include "kit/ui/Touch.h"

#include <cmath>

ContactsTableViewIndex::ContactsTableViewIndex(const kit::Rect& frame) : kit::View(frame)
{
    // A clear background lets the list show through the strip.
    setBackgroundColor(kit::Color{0, 0, 0, 0});
}

void ContactsTableViewIndex::setTableViewIndexDelegate(std::weak_ptr<ContactsTableViewIndexDelegate> delegate)
{
    delegate_ = std::move(delegate);
    auto owner = delegate_.lock();
    // A delegate that is already gone leaves the strip with no letters.
    letters_ = owner ? owner->tableViewIndexTitle(*this) : std::vector<std::string>{};
    // Without clearing the flag, the guard in layoutSubviews would keep the old labels.
    laidOut_ = false;
    layoutSubviews();
}

void ContactsTableViewIndex::layoutSubviews()
{
    if (laidOut_)
        return;
    // The subviews are copied before the loop, so removing them does not change the range being
    // walked. Every subview goes, not only labels.
    for (auto old = subviews(); auto& letter : old)
        letter->removeFromSuperview();
    for (std::size_t i = 0; i < letters_.size(); ++i) {
        // Row i sits at 16 × i and spans the strip's width: the third title sits at y 32.
        auto letter =
            std::make_shared<kit::Label>(kit::Rect{0, kLetterHeight * double(i), bounds().size.width, kLetterHeight});
        letter->setFont(kit::Font::named("ArialMT", kLetterHeight));
        letter->setTextAlignment(kit::TextAlignment::Center);
        letter->setTextColor(UIColor::dd_textColorA());
        letter->setText(letters_[i]);
        addSubview(letter);
    }
    laidOut_ = true;
}

void ContactsTableViewIndex::touchesBegan(const kit::Touches& touches)
{
    sendEventToDelegate(touches);
    // The selection is sent before the began notification.
    if (auto owner = delegate_.lock())
        owner->tableViewIndexTouchesBegan(*this);
}

void ContactsTableViewIndex::touchesMoved(const kit::Touches& touches)
{
    sendEventToDelegate(touches);
}

void ContactsTableViewIndex::touchesEnded(const kit::Touches&)
{
    if (auto owner = delegate_.lock())
        owner->tableViewIndexTouchesEnd(*this);
}

void ContactsTableViewIndex::sendEventToDelegate(const kit::Touches& touches)
{
    auto owner = delegate_.lock();
    if (!owner || touches.empty())
        return;
    const double y = touches.front()->location(this).y;
    // A touch at y 37.8 floors to 37, and 37 / 16 = 2.3125 truncates to row 2, the third letter.
    // Rows past the last title are dropped by the check below.
    const int row = static_cast<int>(std::trunc(std::floor(y) / kLetterHeight));
    if (row >= 0 && row < static_cast<int>(letters_.size()))
        owner->tableViewIndexDidSelectSection(*this, row, letters_[row]);
}
