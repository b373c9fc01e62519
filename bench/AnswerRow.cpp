/*
 * Builds a sample answer row for measuring layout. It is a card of plain views and labels with
 * fixed sample text, chained from top to bottom by constraints inside a content view. The
 * constructor makes each subview and its constraints in order, because each view anchors to one
 * made before it. It keeps the name and text labels and the top constraints of the picture, place
 * and tags. height asks the layout engine for the content view's fitted size at 375 points wide.
 */
#include "AnswerRow.h"

#include "kit/ui/constraints/ConstraintLayout.h"

namespace bench {

using namespace kit;

// A fixed answer long enough to wrap onto several lines, so the measured height depends on the
// text label.
const char* const sampleAnswer =
    "玉米叶子发黄可能是缺氮，也可能是根部受损。建议先看看新叶还是老叶发黄，老叶先黄多半缺氮，"
    "可以追施尿素每亩10公斤左右，浇水后注意排涝；新叶发黄就要检查土壤是否过湿，过几天再观察。";

namespace {

// The label is added to its parent before it is returned, so the constraints that follow can refer
// to it.
std::shared_ptr<Label> label(View& parent, const std::string& text, double size, int lines)
{
    auto view = std::make_shared<Label>();
    view->setFont(Font::systemFont(size));
    view->setNumberOfLines(lines);
    view->setText(text);
    parent.addSubview(view);
    return view;
}

std::shared_ptr<View> plain(View& parent)
{
    auto view = std::make_shared<View>();
    parent.addSubview(view);
    return view;
}

} // namespace

// Without an outside view, the row lays itself out in a fresh 375 x 44 view.
AnswerRow::AnswerRow() : AnswerRow(std::make_shared<View>(Rect{0, 0, 375, 44}))
{
}

AnswerRow::AnswerRow(std::shared_ptr<View> into) : content(std::move(into))
{
    auto card = plain(*content);
    makeConstraints(*card, [&](ConstraintMaker& make) {
        make.left().right().top().equalTo(content);
        // This leaves 8 points under the card at medium priority, so a conflicting required
        // constraint on the content's height wins over it.
        make.bottom().equalTo(content).offset(-8).priorityMedium();
    });
    auto avatar = plain(*card);
    makeConstraints(*avatar, [&](ConstraintMaker& make) {
        make.left().equalTo(card).offset(17);
        make.top().equalTo(card).offset(10);
        make.size().equalTo(Size{28, 28});
    });
    name = label(*card, "老李种玉米", 15, 1);
    makeConstraints(*name, [&](ConstraintMaker& make) {
        make.left().equalTo(avatar->rightAnchor()).offset(10);
        make.centerY().equalTo(avatar);
    });
    auto time = label(*card, "3分钟前", 15, 1);
    makeConstraints(*time, [&](ConstraintMaker& make) {
        make.right().equalTo(card).offset(-17);
        make.centerY().equalTo(avatar);
    });
    auto topLine = plain(*card);
    makeConstraints(*topLine, [&](ConstraintMaker& make) {
        make.left().right().equalTo(card);
        make.top().equalTo(avatar->bottomAnchor()).offset(10);
        make.height().equalTo(0.5);
    });
    text = label(*card, sampleAnswer, 15, 0);
    makeConstraints(*text, [&](ConstraintMaker& make) {
        make.left().equalTo(card).offset(17);
        make.right().equalTo(card).offset(-17);
        make.top().equalTo(topLine->bottomAnchor()).offset(10);
    });
    auto picture = plain(*card);
    makeConstraints(*picture, [&](ConstraintMaker& make) {
        make.left().equalTo(text);
        // Kept so the picture's 10-point gap below the text can be changed after construction.
        imageTop = make.top().equalTo(text->bottomAnchor()).offset(10);
        make.width().lessThanOrEqualTo(80);
        // The width is capped at 80, and the low-priority equality gives exactly 80 when nothing
        // requires less. Because the height follows the width, the picture stays square.
        make.width().equalTo(80).priorityLow();
        make.height().equalTo(picture->widthAnchor());
    });
    // The icon is made before the area label so that the label can anchor to the icon's right
    // edge. The icon's own constraints come later because they refer to the label.
    auto icon = plain(*card);
    auto area = label(*card, "山东省 潍坊市", 14, 0);
    makeConstraints(*area, [&](ConstraintMaker& make) {
        make.left().equalTo(icon->rightAnchor()).offset(5);
        make.right().lessThanOrEqualTo(card).offset(-17);
        locationTop = make.top().equalTo(picture->bottomAnchor()).offset(10);
    });
    makeConstraints(*icon, [&](ConstraintMaker& make) {
        make.left().equalTo(text);
        make.centerY().equalTo(area);
        make.size().equalTo(Size{12, 14});
    });
    auto tagA = plain(*card);
    makeConstraints(*tagA, [&](ConstraintMaker& make) {
        make.left().equalTo(text);
        tagTop = make.top().equalTo(area->bottomAnchor()).offset(10);
        make.size().equalTo(Size{30, 16});
    });
    auto tagB = plain(*card);
    makeConstraints(*tagB, [&](ConstraintMaker& make) {
        make.left().equalTo(tagA->rightAnchor()).offset(17);
        make.centerY().equalTo(tagA);
        make.size().equalTo(Size{30, 16});
    });
    auto bottomLine = plain(*card);
    makeConstraints(*bottomLine, [&](ConstraintMaker& make) {
        make.left().right().equalTo(card);
        make.top().equalTo(tagA->bottomAnchor()).offset(10);
        make.height().equalTo(0.5);
    });
    auto strip = plain(*card);
    makeConstraints(*strip, [&](ConstraintMaker& make) {
        make.left().right().equalTo(card);
        make.top().equalTo(bottomLine->bottomAnchor());
        make.height().equalTo(40);
        // Pinning the strip to the card's bottom closes the chain, so the card's height comes from
        // its contents.
        make.bottom().equalTo(card);
    });
    std::shared_ptr<View> buttons[3];
    // A multiplier on centerX scales the strip's centre. On a 375-wide strip, the centre 187.5
    // times 1/3, 1 and 5/3 gives 62.5, 187.5 and 312.5, the middles of three 125-point thirds.
    const double centres[] = {1.0 / 3, 1, 5.0 / 3};
    for (int i = 0; i < 3; ++i) {
        buttons[i] = plain(*strip);
        makeConstraints(*buttons[i], [&](ConstraintMaker& make) {
            make.width().equalTo(strip).multipliedBy(0.333);
            make.height().equalTo(30);
            make.centerX().equalTo(strip).multipliedBy(centres[i]);
            make.centerY().equalTo(strip);
        });
    }
    for (int i = 0; i < 2; ++i) {
        auto separator = plain(*strip);
        makeConstraints(*separator, [&](ConstraintMaker& make) {
            make.height().equalTo(strip).multipliedBy(0.5);
            make.width().equalTo(0.5);
            make.centerY().equalTo(strip);
            // Each separator's right edge meets the right edge of the first or second button,
            // which places it between neighbours.
            make.right().equalTo(buttons[i]);
        });
    }
}

double AnswerRow::height()
{
    // The fitting width is fixed at 375, so the result is the height the row needs at that width.
    return systemLayoutSizeFittingSize(*content, 375).height;
}

} // namespace bench
