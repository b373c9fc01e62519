#pragma once
// A letter strip over a list's right edge: one 16-point row per title, top to bottom. Touching a
// letter or dragging over the strip selects the letter under the finger, so the list can follow it
// letter by letter. The strip draws its letters when its delegate is set, and only then.
#include "kit/ui/View.h"

#include <memory>
#include <string>
#include <vector>

namespace kit {
class Label;
}
class ContactsTableViewIndex;

class ContactsTableViewIndexDelegate {
public:
    virtual ~ContactsTableViewIndexDelegate() = default;
    virtual void tableViewIndexDidSelectSection(ContactsTableViewIndex&, int index, const std::string& title) = 0;
    virtual void tableViewIndexTouchesBegan(ContactsTableViewIndex&) {}
    virtual void tableViewIndexTouchesEnd(ContactsTableViewIndex&) {}
    virtual std::vector<std::string> tableViewIndexTitle(ContactsTableViewIndex&) = 0;
};

class ContactsTableViewIndex : public kit::View {
public:
    static constexpr double kLetterHeight = 16;

    explicit ContactsTableViewIndex(const kit::Rect& frame);

    // Fetches the letters from the delegate and draws them.
    void setTableViewIndexDelegate(std::weak_ptr<ContactsTableViewIndexDelegate> delegate);

    // The titles as the table last fetched them; they set the strip's height.
    const std::vector<std::string>& indexes() const { return indexes_; }
    void setIndexes(std::vector<std::string> indexes) { indexes_ = std::move(indexes); }
    // The titles drawn and selected from.
    const std::vector<std::string>& letters() const { return letters_; }

    void layoutSubviews() override;
    void touchesBegan(const kit::Touches& touches) override;
    void touchesMoved(const kit::Touches& touches) override;
    void touchesEnded(const kit::Touches& touches) override;

private:
    // The row under the touch: its position's whole points divided by the letter height, the
    // fraction cut toward zero, so a finger up to 15 points above the strip still means the first.
    void sendEventToDelegate(const kit::Touches& touches);

    std::vector<std::string> indexes_;
    std::vector<std::string> letters_;
    std::weak_ptr<ContactsTableViewIndexDelegate> delegate_;
    bool laidOut_ = false;
};
