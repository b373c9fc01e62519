/*
 * Builds a column of white rows inside a view of the given width and refills their value labels
 * from a user record on each setUser call. Every row comes from cardDetailRow, which adds the
 * title first; the placing of values relies on that title being the row's first subview.
 * Constraints chain the rows from top to bottom, and the last row's bottom constraint gives the
 * view its height. The introduction row is the one that grows with its text. Labels and list
 * buttons are held weakly, and setUser skips any that has gone.
 */
#include "app/people/UserCard/DDUserCardDetailView.h"

#include "app/Library/Category/NSString+Additions.h"
#include "app/Library/Category/NSString+trim.h"
#include "app/Library/Category/UIColor+Hex.h"
#include "app/Library/Category/UIImage+Additions.h"
#include "app/Library/Category/UILabel+DD.h"
#include "app/Library/Category/UIView+Additions.h"
#include "app/Library/Model/DDUser.h"
#include "app/Library/Widget/DDButton.h"
#include "app/resources/DDImages.h"
#include "kit/foundation/Format.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/controls/ImageView.h"
#include "kit/ui/controls/Label.h"

namespace {

constexpr double kDetailRowHeight = 48;
constexpr double kDetailRowInset = 18;
constexpr double kDetailValueGap = 10; // between a row's title and its value, as in the introduction's row
// Stands in for the location, the identity and a blank introduction.
constexpr const char* kDetailNotSet = "还未设置";

// A white row spanning the container, its title 18 from the leading edge.
std::shared_ptr<kit::View> cardDetailRow(kit::View& container, const std::string& title, bool centredTitle)
{
    // When this returns, the title is the row's only subview, so later subviews come after it and
    // front() still finds it.
    auto row = std::make_shared<kit::View>();
    row->setBackgroundColor(kit::Color::white(1));
    container.addSubview(row);
    auto titleLabel = UILabel::dd_labelWithFontSize(15, UIColor::dd_textColorA(), 1);
    titleLabel->setText(title);
    row->addSubview(titleLabel);
    kit::makeConstraints(*titleLabel, [&](kit::ConstraintMaker& make) {
        make.leading().equalTo(row).offset(kDetailRowInset);
        // A top-pinned title lines up with the first line of a value that wraps, because that
        // value is also placed 17 below the row's top.
        if (centredTitle)
            make.centerY().equalTo(row);
        else
            make.top().equalTo(row).offset(17);
    });
    if (!centredTitle)
        UIView::dd_contentStronger(*titleLabel);
    return row;
}

} // namespace

std::shared_ptr<DDUserCardDetailView> DDUserCardDetailView::initWithWidth(double width)
{
    std::shared_ptr<DDUserCardDetailView> rows(new DDUserCardDetailView(width));
    rows->build();
    return rows;
}

// Only the width is fixed here; the height stays 0 in the frame and comes from the constraints
// added in build.
DDUserCardDetailView::DDUserCardDetailView(double width) : kit::View(kit::Rect{0, 0, width, 0})
{
    setBackgroundColor(UIColor::dd_commonBackGroundColor());
}

void DDUserCardDetailView::build()
{
    // This label goes into the activity row itself and also serves as the template that every
    // other value label copies.
    auto valueLabel = UILabel::dd_labelWithFontSize(15, UIColor::dd_textColorB(), 1);
    // A value too long for the row gives way to its title (the row's first subview) and is cut short.
    auto rightValue = [](kit::View& row, const std::shared_ptr<kit::Label>& value) {
        row.addSubview(value);
        // Low horizontal resistance makes the value, not the title, give way when both cannot fit
        // in the row.
        value->setContentCompressionResistancePriority(kit::LayoutPriorityDefaultLow, kit::LayoutAxis::Horizontal);
        kit::makeConstraints(*value, [&](kit::ConstraintMaker& make) {
            make.centerY().equalTo(row);
            make.trailing().equalTo(row).offset(-kDetailRowInset);
            make.leading().greaterThanOrEqualTo(row.subviews().front()->trailingAnchor()).offset(kDetailValueGap);
        });
    };
    auto placeRow = [&](kit::View& row, kit::LayoutAnchor top, double gap) {
        kit::makeConstraints(row, [&](kit::ConstraintMaker& make) {
            make.leading().trailing().equalTo(*this);
            make.top().equalTo(top).offset(gap);
            make.height().equalTo(kDetailRowHeight);
        });
    };

    // With a one-line introduction the heights add up as 8+48, 8+48, 48, 48, 8+48, 48, plus 100
    // below: 412 in all.
    auto activity = cardDetailRow(*this, "活跃度", true);
    placeRow(*activity, topAnchor(), 8);
    UIView::dd_addTopBorder(*activity);
    UIView::dd_addBottomBorder(*activity);
    rightValue(*activity, valueLabel);
    activityNumLabel_ = valueLabel;

    auto career = cardDetailRow(*this, "身份", true);
    placeRow(*career, activity->bottomAnchor(), 8);
    UIView::dd_addTopBorder(*career);
    UIView::dd_addBottomBorder(*career);
    // The copy is taken from the template label after that label has been placed, so only its
    // styling is reused, not its place.
    auto careerValue = UILabel::ddCopy(*valueLabel);
    rightValue(*career, careerValue);
    careerLabel_ = careerValue;

    auto location = cardDetailRow(*this, "常出没地点", true);
    placeRow(*location, career->bottomAnchor(), 0);
    UIView::dd_addBottomBorder(*location);
    auto locationValue = UILabel::ddCopy(*valueLabel);
    rightValue(*location, locationValue);
    locationLabel_ = locationValue;

    auto intro = cardDetailRow(*this, "简介", false);
    kit::makeConstraints(*intro, [&](kit::ConstraintMaker& make) {
        make.leading().trailing().equalTo(*this);
        make.top().equalTo(location->bottomAnchor());
        make.height().greaterThanOrEqualTo(kDetailRowHeight);
    });
    UIView::dd_addBottomBorder(*intro);
    auto introValue = UILabel::ddCopy(*valueLabel);
    // The introduction wraps onto as many lines as it needs, right-aligned, and its row grows with
    // it past the 48-point minimum.
    introValue->setNumberOfLines(0);
    introValue->setTextAlignment(kit::TextAlignment::Right);
    UIView::dd_contentWeaker(*introValue);
    intro->addSubview(introValue);
    // The title is the row's first subview.
    auto introTitle = intro->subviews().front();
    // The row's height is set by these insets around the text: 17 above and 18 below.
    kit::makeConstraints(*introValue, [&](kit::ConstraintMaker& make) {
        make.top().equalTo(intro).offset(17);
        make.trailing().equalTo(intro).offset(-10);
        make.bottom().equalTo(intro).offset(-18);
        make.leading().equalTo(introTitle->trailingAnchor()).offset(kDetailValueGap);
    });
    introLabel_ = introValue;

    // The two rows into the user's lists: a count, an arrow and a see-through button over the row.
    auto listRow = [&](const std::string& title, kit::LayoutAnchor top, double gap, std::weak_ptr<kit::Label>& count,
                       std::weak_ptr<DDButton>& button) {
        // The arrow sits 13 from the trailing edge and the count 13 before the arrow; the button
        // is added last so it lies over them and takes the row's taps.
        auto row = cardDetailRow(*this, title, true);
        placeRow(*row, top, gap);
        auto arrow = std::make_shared<kit::ImageView>(DDImages::imageNamed("home_icon_arrow"));
        row->addSubview(arrow);
        kit::makeConstraints(*arrow, [&](kit::ConstraintMaker& make) {
            make.centerY().equalTo(row);
            make.trailing().equalTo(row).offset(-13);
        });
        auto number = UILabel::ddCopy(*valueLabel);
        row->addSubview(number);
        kit::makeConstraints(*number, [&](kit::ConstraintMaker& make) {
            make.centerY().equalTo(row);
            make.trailing().equalTo(arrow->leadingAnchor()).offset(-13);
        });
        auto go = DDButton::buttonWithType(kit::ButtonType::Custom);
        // When pressed, the highlight colour fills the whole row, because the button covers the
        // row's edges.
        go->setBackgroundImage(
            UIImage::dd_imageWithColor(UIColor::dd_highLightColor()), kit::ControlState::Highlighted);
        row->addSubview(go);
        kit::makeConstraints(*go, [&](kit::ConstraintMaker& make) { make.edges().equalTo(row); });
        count = number;
        button = go;
        return row;
    };
    auto answers = listRow("他的回答", intro->bottomAnchor(), 8, answerNumLabel_, goAnswerListBtn_);
    UIView::dd_addTopBorder(*answers);
    UIView::dd_addBottomBorder(*answers);
    auto questions = listRow("他的提问", answers->bottomAnchor(), 0, askNumLabel_, goAskListBtn_);
    UIView::dd_addBottomBorder(*questions);
    // This bottom constraint closes the chain and so sets the view's height, 100 below the last
    // row.
    kit::makeConstraints(*questions, [&](kit::ConstraintMaker& make) { make.bottom().equalTo(*this).offset(-100); });
}

void DDUserCardDetailView::setUser(const std::shared_ptr<DDUser>& user)
{
    // A default record stands in for a missing one.
    const DDUser empty;
    const DDUser& shown = user ? *user : empty;
    // Location and identity fall back to the placeholder text when they fail dd_isValid.
    auto orNotSet = [](const std::string& text) {
        return NSString::dd_isValid(text) ? text : std::string(kDetailNotSet);
    };
    if (auto location = locationLabel_.lock())
        location->setText(orNotSet(shown.haunt));
    if (auto career = careerLabel_.lock())
        career->setText(orNotSet(shown.character));
    if (auto intro = introLabel_.lock()) {
        // A blank introduction is tested after trimming, but when it passes it is shown untrimmed.
        const std::string text = user ? shown.intro() : std::string();
        intro->setText(NSString::dd_isValid(NSString::trim(text)) ? text : kDetailNotSet);
    }
    // Without a record the counts are empty, as the cover's are.
    if (auto activity = activityNumLabel_.lock())
        activity->setText(user ? kit::format("已连续登录%@天", {shown.loginDays}) : std::string());
    // The answer and question counts are shown as the record gives them, with no fallback text.
    if (auto answers = answerNumLabel_.lock())
        answers->setText(shown.rcount);
    if (auto questions = askNumLabel_.lock())
        questions->setText(shown.qcount);
}
