// The first-responder part of View and the keyboard's hook.
#include "kit/graphics/Utf16.h"
#include "kit/ui/controls/TextInput.h"
#include "kit/ui/View.h"
#include "kit/ui/Window.h"

namespace kit {
namespace {

// One observer for the whole process, told true when a view becomes first responder and false when
// it resigns; it stays empty until set, and each set replaces the last.
std::function<void(View&, bool)>& observer()
{
    static std::function<void(View&, bool)> o;
    return o;
}

} // namespace

void setFirstResponderObserver(std::function<void(View&, bool)> o)
{
    observer() = std::move(o);
}

bool View::isFirstResponder() const
{
    return window_ && window_->firstResponder() == this;
}

bool View::becomeFirstResponder()
{
    if (isFirstResponder())
        return true;
    if (!window_ || !canBecomeFirstResponder())
        return false;
    // The current responder must give way first; if it refuses, this view does not take over and
    // nothing changes.
    if (View* current = window_->firstResponder(); current && !current->resignFirstResponder())
        return false;
    // Recorded before the notifications, so isFirstResponder is already true inside
    // didBecomeFirstResponder and the observer.
    window_->firstResponder_ = weak_from_this();
    auto keep = weak_from_this().lock(); // none for a view not held by a shared_ptr
    didBecomeFirstResponder();
    if (observer())
        observer()(*this, true);
    return true;
}

bool View::resignFirstResponder()
{
    return resign(false);
}

// force skips canResignFirstResponder, so a view leaving its window or a forced endEditing cannot
// keep first-responder status.
bool View::resign(bool force)
{
    if (!isFirstResponder())
        return true;
    if (!force && !canResignFirstResponder())
        return false;
    window_->firstResponder_.reset();
    auto keep = weak_from_this().lock(); // none for a view not held by a shared_ptr
    didResignFirstResponder();
    if (observer())
        observer()(*this, false);
    return true;
}

// Acts only on a first responder in this view's subtree, the view itself included; true when there
// is none there.
bool View::endEditing(bool force)
{
    View* current = window_ ? window_->firstResponder() : nullptr;
    if (!current || !current->isDescendantOf(*this))
        return true;
    return current->resign(force);
}

namespace text {

// Steps back from the last byte over UTF-8 continuation bytes (10xxxxxx) to the lead byte, then
// gives that character's span in UTF-16 units; a 4-byte UTF-8 character at the end gives a range
// of length 2.
Range lastCharacter(std::string_view text)
{
    if (text.empty())
        return {};
    std::size_t start = text.size() - 1;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
        --start;
    const std::size_t end16 = utf16::length(text);
    const std::size_t start16 = utf16::fromUtf8Offset(text, start);
    return {start16, end16 - start16};
}

// The range counts UTF-16 units; both ends are mapped to UTF-8 byte offsets before the replacement
// is spliced in.
std::string replacing(std::string_view text, Range range, std::string_view replacement)
{
    const std::size_t from = utf16::toUtf8Offset(text, range.location);
    const std::size_t to = utf16::toUtf8Offset(text, range.end());
    std::string out(text.substr(0, from));
    out += replacement;
    out += text.substr(to);
    return out;
}

} // namespace text
} // namespace kit
