/*
 * Turns builder lines into active LayoutConstraints and records them with the view, so later
 * remake and update calls can find them. A ConstraintMaker collects MadeConstraint lines from the
 * block. Each line gathers attributes, then a relation and target that set one constant per
 * attribute, then an optional multiplier and priority. install resolves a second anchor per
 * attribute from the target kind, then either reuses a matching recorded constraint (update) or
 * makes and activates a new one. Lines that added something are appended to the view's
 * LayoutState::made, which uninstall prunes and findSimilar searches.
 */
#include "kit/ui/constraints/ConstraintMaker.h"

#include "kit/foundation/Log.h"
#include "kit/ui/constraints/detail/LayoutState.h"

#include <algorithm>

namespace kit {

namespace {

// Two absent second anchors match; an absent and a present one never do, so a constant width never
// matches a width tied to another view.
bool sameView(const std::optional<LayoutAnchor>& a, const std::optional<LayoutAnchor>& b)
{
    if (!a || !b)
        return !a && !b;
    return a->attribute() == b->attribute() && a->view() == b->view();
}

// A made, active constraint of the view that a new line would only repeat with another constant.
std::shared_ptr<LayoutConstraint> findSimilar(View& view, LayoutAttribute attribute, LayoutRelation relation,
    const std::optional<LayoutAnchor>& second, double multiplier, float priority)
{
    // No record means no line was ever installed on this view, so nothing can match.
    LayoutState* state = findLayoutState(view);
    if (!state)
        return nullptr;
    for (const auto& line : state->made) {
        for (const auto& constraint : line->layoutConstraints()) {
            // The constant is left out of the match because update is what changes it; the first
            // match in record order wins.
            if (constraint->isActive() && constraint->firstAnchor().view().get() == &view &&
                constraint->firstAnchor().attribute() == attribute && constraint->relation() == relation &&
                sameView(constraint->secondAnchor(), second) && constraint->multiplier() == multiplier &&
                constraint->priority() == priority)
                return constraint;
        }
    }
    return nullptr;
}

} // namespace

// constants_ starts with one zero per attribute and attribute() pushes to both vectors, so they
// stay the same length and a line without an offset gets constant 0.
MadeConstraint::MadeConstraint(std::weak_ptr<View> view, std::vector<LayoutAttribute> attributes)
    : view_(std::move(view)), attributes_(std::move(attributes)), constants_(attributes_.size(), 0)
{
}

MadeConstraint& MadeConstraint::attribute(LayoutAttribute attribute)
{
    attributes_.push_back(attribute);
    constants_.push_back(0);
    return *this;
}

// A later call replaces the relation and target, and a number target overwrites earlier offsets:
// width().offset(5).equalTo(100) ends with 100. A Size sets only width and height parts
// (size().equalTo(Size{40, 20}) gives 40 and 20); view and anchor targets leave constants alone.
MadeConstraint& MadeConstraint::relate(LayoutRelation relation, const ConstraintTarget& target)
{
    relation_ = relation;
    target_ = target;
    for (std::size_t i = 0; i < attributes_.size(); ++i) {
        if (target.kind == ConstraintTarget::Kind::Value)
            setConstant(i, target.value);
        else if (target.kind == ConstraintTarget::Kind::Size && attributes_[i] == LayoutAttribute::Width)
            setConstant(i, target.size.width);
        else if (target.kind == ConstraintTarget::Kind::Size && attributes_[i] == LayoutAttribute::Height)
            setConstant(i, target.size.height);
    }
    return *this;
}

void MadeConstraint::setConstant(std::size_t part, double constant)
{
    constants_[part] = constant;
    // installed_ is empty before install, so only the stored constant changes; afterwards the live
    // constraint moves too and is re-solved at the next layout.
    if (part < installed_.size() && installed_[part])
        installed_[part]->setConstant(constant);
}

MadeConstraint& MadeConstraint::offset(double offset)
{
    for (std::size_t i = 0; i < attributes_.size(); ++i)
        setConstant(i, offset);
    return *this;
}

// With top 10 and right 40, the top part gets +10 and the right part −40, so the view sits 40
// inside the target's right edge.
MadeConstraint& MadeConstraint::insets(const EdgeInsets& insets)
{
    for (std::size_t i = 0; i < attributes_.size(); ++i) {
        switch (attributes_[i]) {
        case LayoutAttribute::Top:
            setConstant(i, insets.top);
            break;
        case LayoutAttribute::Left:
        case LayoutAttribute::Leading:
            setConstant(i, insets.left);
            break;
        case LayoutAttribute::Bottom:
            setConstant(i, -insets.bottom);
            break;
        case LayoutAttribute::Right:
        case LayoutAttribute::Trailing:
            setConstant(i, -insets.right);
            break;
        default:
            break;
        }
    }
    return *this;
}

// Stored only; install reads it when it makes the constraints.
MadeConstraint& MadeConstraint::multipliedBy(double multiplier)
{
    multiplier_ = multiplier;
    return *this;
}

// Also pushed to installed constraints, where LayoutConstraint clamps it to 1…1000.
MadeConstraint& MadeConstraint::priority(float priority)
{
    priority_ = priority;
    for (const auto& constraint : installed_)
        if (constraint)
            constraint->setPriority(priority);
    return *this;
}

// Parts left out stay null and are skipped, so the result can be shorter than the attribute list.
std::vector<std::shared_ptr<LayoutConstraint>> MadeConstraint::layoutConstraints() const
{
    std::vector<std::shared_ptr<LayoutConstraint>> result;
    for (const auto& constraint : installed_)
        if (constraint)
            result.push_back(constraint);
    return result;
}

bool MadeConstraint::install(bool updateExisting)
{
    auto view = view_.lock();
    if (!view)
        return false;
    if (!relation_ || !target_) {
        log::warn("constraint builder: a line without a relation is left out");
        return false;
    }
    bool added = false;
    // One null per attribute, so a part skipped below stays null and setConstant and priority pass
    // over it.
    installed_.assign(attributes_.size(), nullptr);
    for (std::size_t i = 0; i < attributes_.size(); ++i) {
        const LayoutAttribute attribute = attributes_[i];
        std::optional<LayoutAnchor> second;
        switch (target_->kind) {
        // top().equalTo(other) pairs with the same attribute of the other view: self.top =
        // other.top + constant.
        case ConstraintTarget::Kind::View:
            second = LayoutAnchor(target_->view, attribute);
            break;
        case ConstraintTarget::Kind::Anchor:
            second = target_->anchor;
            break;
        case ConstraintTarget::Kind::Value:
        case ConstraintTarget::Kind::Size:
            // A number for an edge or centre is an offset from the superview's.
            if (!isDimension(attribute)) {
                // Width and height keep no second anchor and become size = constant; edges and
                // centres become offsets from the superview's same attribute.
                View* superview = view->superview();
                if (!superview) {
                    log::warn("constraint builder: an edge set by a number needs a superview; left out");
                    // Only this part is left out; the line's other attributes still install.
                    continue;
                }
                second = LayoutAnchor(superview->weak_from_this(), attribute);
            }
            break;
        }
        if (updateExisting) {
            if (auto existing = findSimilar(*view, attribute, *relation_, second, multiplier_, priority_)) {
                // A reused constraint does not set added, so a line that only updated is not
                // recorded a second time.
                existing->setConstant(constants_[i]);
                installed_[i] = existing;
                continue;
            }
        }
        auto constraint =
            LayoutConstraint::make(LayoutAnchor(view, attribute), *relation_, second, multiplier_, constants_[i]);
        // Set before activation, because a priority change on an active constraint rebuilds the
        // tree's layout.
        constraint->setPriority(priority_);
        constraint->activate();
        installed_[i] = constraint;
        added = true;
    }
    return added;
}

// Removes this line from the record by pointer identity, so a caller looping over made must loop
// over a copy.
void MadeConstraint::uninstall()
{
    for (const auto& constraint : installed_)
        if (constraint)
            constraint->deactivate();
    installed_.clear();
    if (auto view = view_.lock())
        if (LayoutState* state = findLayoutState(*view))
            std::erase_if(state->made, [this](const auto& line) { return line.get() == this; });
}

MadeConstraint& ConstraintMaker::line(std::vector<LayoutAttribute> attributes)
{
    // Held by shared_ptr so the line can be kept through shared_from_this and stored in the view's
    // record.
    lines_.push_back(std::make_shared<MadeConstraint>(view_, std::move(attributes)));
    return *lines_.back();
}

std::vector<std::shared_ptr<MadeConstraint>> ConstraintMaker::install(bool updateExisting)
{
    auto view = view_.lock();
    if (!view)
        return {};
    // Lines install in block order; layoutState creates the record when the view has none.
    for (const auto& line : lines_)
        if (line->install(updateExisting))
            layoutState(*view).made.push_back(line);
    return lines_;
}

namespace {

std::vector<std::shared_ptr<MadeConstraint>> build(View& view, const MakeBlock& block, bool updateExisting)
{
    // Switched off first, so the view is solved as a free member instead of being held at its
    // current frame.
    view.setTranslatesAutoresizingMaskIntoConstraints(false);
    ConstraintMaker make(view);
    if (block)
        block(make);
    return make.install(updateExisting);
}

} // namespace

std::vector<std::shared_ptr<MadeConstraint>> makeConstraints(View& view, const MakeBlock& block)
{
    return build(view, block, false);
}

std::vector<std::shared_ptr<MadeConstraint>> remakeConstraints(View& view, const MakeBlock& block)
{
    if (LayoutState* state = findLayoutState(view)) {
        // A copy, because each uninstall erases its line from state->made.
        const auto made = state->made;
        for (const auto& line : made)
            line->uninstall();
    }
    return build(view, block, false);
}

std::vector<std::shared_ptr<MadeConstraint>> updateConstraints(View& view, const MakeBlock& block)
{
    // Lines with no similar made constraint are added as new ones.
    return build(view, block, true);
}

} // namespace kit
