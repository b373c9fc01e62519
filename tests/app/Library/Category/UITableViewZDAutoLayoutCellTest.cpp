/*
 * Tests how UITableView::zd_cellHeightWithReuseIdentifier measures rows. It fills a template cell
 * for the identifier through the given callback, lays it out at the table's current width and
 * answers the fitting height, adding a hairline when the table draws separators. expectedHeight
 * works out the same answer from a lone label, so each test compares the two. Templates come once
 * per identifier from the table's registered factory, live as long as the table and are never
 * shown. Header and footer sizing is checked the same way.
 */
#include "app/Library/Category/UITableView+ZDAutoLayoutCell.h"

#include "kit/testing/Loop.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/controls/Label.h"
#include "kit/ui/Screen.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace kit;

// Long enough to wrap over several lines at every width tested, unlike shortNote.
const std::string longNote = "玉米叶子发黄可能是缺氮，也可能是根部受损。建议先看看新叶还是老叶发黄，老叶先黄多半缺氮，"
                             "可以追施尿素每亩10公斤左右，浇水后注意排涝。";
const std::string shortNote = "浇水";
constexpr double pictureSide = 60;

// A note over an optional picture, 10 points from the top and the bottom, 15 from the sides.
class NoteCell : public TableViewCell {
public:
    NoteCell() : TableViewCell(TableViewCellStyle::Default, "Note") {}

    // Must run once before setNote, which uses the label and the two constraints kept here.
    void build()
    {
        auto& content = *contentView();
        note = std::make_shared<Label>();
        note->setNumberOfLines(0);
        note->setFont(Font::systemFont(15));
        content.addSubview(note);
        picture = std::make_shared<View>();
        content.addSubview(picture);
        makeConstraints(*note, [&](ConstraintMaker& make) {
            make.top().equalTo(content).offset(10);
            make.left().equalTo(content).offset(15);
            make.right().equalTo(content).offset(-15);
        });
        makeConstraints(*picture, [&](ConstraintMaker& make) {
            make.left().equalTo(note);
            // Kept so setNote can open or close the gap and the height that the picture adds.
            pictureTop = make.top().equalTo(note->bottomAnchor());
            pictureHeight = make.height().equalTo(0);
            make.width().equalTo(pictureSide);
            // Pinning the bottom closes the vertical chain, so the content's height follows the
            // text and the picture.
            make.bottom().equalTo(content).offset(-10);
        });
    }

    // Fills every part, as a list's configuration does.
    void setNote(const std::string& text, bool withPicture)
    {
        note->setText(text);
        // Both offsets are set on every call, so a picture from an earlier row cannot carry over;
        // with no picture the gap and height are 0.
        pictureTop->offset(withPicture ? 10 : 0);
        pictureHeight->offset(withPicture ? pictureSide : 0);
    }

    std::shared_ptr<Label> note;
    std::shared_ptr<View> picture;
    std::shared_ptr<MadeConstraint> pictureTop, pictureHeight;
};

// What a note row must measure at the width, worked out from the text alone.
double expectedHeight(const std::string& text, bool withPicture, double width)
{
    Label label;
    label.setNumberOfLines(0);
    label.setFont(Font::systemFont(15));
    label.setText(text);
    // The label gets the width less 15 points on each side, with unlimited height.
    const double textHeight = label.sizeThatFits({width - 30, std::numeric_limits<double>::max()}).height;
    // Padding of 10 above and below the text, plus a 10-point gap and the 60-point picture when
    // shown. Text of height h with a picture gives 10 + h + 70 + 10.
    return 10 + textHeight + (withPicture ? 10 + pictureSide : 0) + 10;
}

struct Measured {
    std::shared_ptr<TableView> table = std::make_shared<TableView>(Rect{0, 0, 320, 480});
    int cellsMade = 0;

    Measured()
    {
        // No separators, so heights carry no hairline unless a test turns them on.
        table->setSeparatorStyle(TableViewCellSeparatorStyle::None);
        table->registerClass(
            [this] {
                // Counts how many cells the table's factory builds, to show the template is
                // reused.
                ++cellsMade;
                auto cell = std::make_shared<NoteCell>();
                cell->build();
                return cell;
            },
            "Note");
    }

    double height(const std::string& text, bool withPicture)
    {
        // Configuration reaches the template through the callback, which casts it to the
        // registered NoteCell.
        return UITableView::zd_cellHeightWithReuseIdentifier(
            *table, "Note", [&](TableViewCell& cell) { static_cast<NoteCell&>(cell).setNote(text, withPicture); });
    }
};

} // namespace

TEST(ZDAutoLayoutCell, RowsMeasuredInSequenceDoNotAffectEachOther)
{
    Measured rows;
    struct Row {
        const std::string& text;
        bool picture;
    };
    // Tall, short, tall again, then the short text with a picture: each answer stands on its own.
    const Row sequence[] = {
        {longNote, true}, {shortNote, false}, {longNote, true}, {shortNote, true}, {longNote, false}};
    for (const Row& row : sequence) {
        SCOPED_TRACE(row.text + (row.picture ? " with a picture" : ""));
        EXPECT_NEAR(rows.height(row.text, row.picture), expectedHeight(row.text, row.picture, 320), 1e-6);
    }
    // Makes sure the two texts differ by more than a line, so a height left over from the previous
    // row would show.
    EXPECT_GT(expectedHeight(longNote, false, 320), expectedHeight(shortNote, false, 320) + 20);
}

TEST(ZDAutoLayoutCell, EachMeasureTakesTheTablesCurrentWidth)
{
    // The width of one measurement must not hold the template at the next.
    Measured rows;
    for (double width : {320.0, 200.0, 414.0}) {
        SCOPED_TRACE(width);
        // Changing the frame between measures must change the template's width too; 200 narrows
        // the text and makes it taller.
        rows.table->setFrame({0, 0, width, 480});
        EXPECT_NEAR(rows.height(longNote, false), expectedHeight(longNote, false, width), 1e-6);
    }
}

TEST(ZDAutoLayoutCell, SeparatorsAddOneHairlineOfTheMainScreen)
{
    struct Case {
        const char* device;
        TableViewCellSeparatorStyle separators;
        double extra;
    };
    // The hairline is one device pixel: 1 ÷ 2 = 0.5 points at scale 2 and 1 ÷ 3 at scale 3, and
    // nothing when separators are off.
    const Case cases[] = {
        {"iphone6", TableViewCellSeparatorStyle::SingleLine, 0.5},
        {"iphone6plus", TableViewCellSeparatorStyle::SingleLine, 1.0 / 3},
        {"iphone6plus", TableViewCellSeparatorStyle::None, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        ASSERT_TRUE(Screen::main().selectDevice(c.device));
        Measured rows;
        rows.table->setSeparatorStyle(c.separators);
        EXPECT_NEAR(rows.height(shortNote, true), expectedHeight(shortNote, true, 320) + c.extra, 1e-9);
    }
}

TEST(ZDAutoLayoutCell, OneTemplatePerIdentifierForTheTablesLife)
{
    Measured rows;
    rows.table->registerClass(
        [] { return std::make_shared<TableViewCell>(TableViewCellStyle::Default, "Heading"); }, "Heading");
    auto first = UITableView::zd_templateCellWithReuseIdentifier(*rows.table, "Note");
    rows.height(longNote, true);
    rows.height(shortNote, false);
    // One factory call in total: the template and both measures shared a single cell.
    EXPECT_EQ(rows.cellsMade, 1);
    EXPECT_EQ(UITableView::zd_templateCellWithReuseIdentifier(*rows.table, "Note"), first);

    // Another identifier has a template of its own.
    auto heading = UITableView::zd_templateCellWithReuseIdentifier(*rows.table, "Heading");
    ASSERT_NE(heading, nullptr);
    EXPECT_NE(heading, first);

    // A template is never shown: the table's own rows get cells of their own.
    EXPECT_EQ(first->superview(), nullptr);

    // The template dies with its table.
    std::weak_ptr<TableViewCell> kept = first;
    first.reset();
    heading.reset();
    rows.table.reset();
    EXPECT_TRUE(kept.expired());
}

TEST(ZDAutoLayoutCell, AnIdentifierWithoutCellsIsAskedAgainLater)
{
    Measured rows;
    // With nothing registered the template is null and the height 0. The miss is not remembered,
    // so registering later gives a template.
    EXPECT_EQ(UITableView::zd_templateCellWithReuseIdentifier(*rows.table, "Later"), nullptr);
    EXPECT_EQ(UITableView::zd_cellHeightWithReuseIdentifier(*rows.table, "Later", {}), 0);
    rows.table->registerClass(
        [] {
            auto cell = std::make_shared<NoteCell>();
            cell->build();
            return cell;
        },
        "Later");
    EXPECT_NE(UITableView::zd_templateCellWithReuseIdentifier(*rows.table, "Later"), nullptr);
}

TEST(ZDAutoLayoutCell, HeaderAndFooterFitTheirContent)
{
    for (bool footer : {false, true}) {
        SCOPED_TRACE(footer ? "footer" : "header");
        auto table = std::make_shared<TableView>(Rect{0, 0, 320, 480});
        auto view = std::make_shared<View>(Rect{0, 0, 100, 10});
        auto label = std::make_shared<Label>();
        label->setNumberOfLines(0);
        label->setFont(Font::systemFont(15));
        label->setText(longNote);
        view->addSubview(label);
        // The label is inset 12 above and below and 15 at the sides.
        makeConstraints(*label, [&](ConstraintMaker& make) { make.edges().equalTo(view).insets({12, 15, 12, 15}); });
        if (footer)
            table->setTableFooterView(view);
        else
            table->setTableHeaderView(view);

        if (footer)
            UITableView::dd_sizeFooterToFit(*table);
        else
            UITableView::dd_sizeHeaderToFit(*table);
        kit::testing::runUntilIdle();

        // Same text width as a note row (320 − 30), but 24 points of padding against the row's 20,
        // hence the extra 4.
        const double height = expectedHeight(longNote, false, 320) + 4;
        EXPECT_EQ(view->frame().origin.x, 0);
        EXPECT_EQ(view->frame().size.width, 320);
        EXPECT_NEAR(view->frame().size.height, height, 1e-6);
        // Sizing leaves the view frame-driven rather than switching it to constraints.
        EXPECT_TRUE(view->translatesAutoresizingMaskIntoConstraints());
        // The view is set back on the table after sizing.
        EXPECT_EQ(footer ? table->tableFooterView() : table->tableHeaderView(), view.get());
        // The table makes room for it.
        EXPECT_NEAR(table->contentSize().height, height, 1e-6);
    }
}
