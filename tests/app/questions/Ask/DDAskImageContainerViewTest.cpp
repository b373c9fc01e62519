/*
 * Tests the row that holds the picked photos: a shown screen pins the row across its top, and each
 * test adds photo views with distinct images, reads frames after layout runs, and checks the views
 * the row's delete block reports. Photos are 75 points square with 5-point gaps and insets. A
 * photo's delete button sits at its top right. images() keeps the order of adding. A line of
 * photos wider than the row scrolls.
 */
#include "app/questions/Ask/DDAskImageContainerView.h"

#include "app/Library/Widget/DDButton.h"
#include "app/Library/Widget/DDImageView.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/lists/ScrollView.h"
#include "tests/support/ScreenFixture.h"

#include <gtest/gtest.h>

namespace {

// A row across a shown screen, its height left to its photos.
class PhotoRowTest : public ScreenFixture {
protected:
    // Pins only the row's leading, trailing and top edges, so any height it reports comes from its
    // photos.
    void SetUp() override
    {
        ScreenFixture::SetUp();
        show(screen);
        screen->view()->addSubview(row);
        kit::makeConstraints(
            *row, [&](kit::ConstraintMaker& make) { make.leading().trailing().top().equalTo(screen->view()); });
        // Every view the row hands to its delete block is kept in reported, in call order, so
        // tests can check which photos were reported and how often.
        row->setDeleteBlock([this](const std::shared_ptr<kit::View>& view) { reported.push_back(view); });
        // Lets constraints and layout run, so frames read right after SetUp are already laid out.
        kit::testing::runUntilIdle();
    }

    std::shared_ptr<DDImageView> addPhoto()
    {
        // Each image is one point wider than the one before (40, 41, 42, ...) and 30 high, so no
        // two added photos share an image.
        auto image = std::make_shared<const kit::Image>(40 + int(row->imageViewArr().size()), 30);
        auto view = std::make_shared<DDImageView>(image);
        row->addImageView(view);
        // Runs layout after the add, so callers can read the new frames at once.
        kit::testing::runUntilIdle();
        return view;
    }

    // Looks only at the photo's direct subviews and returns the first DDButton, or nullptr when
    // there is none.
    static DDButton* deleteButtonOf(kit::View& photo)
    {
        for (const auto& sub : photo.subviews())
            if (auto* button = dynamic_cast<DDButton*>(sub.get()))
                return button;
        return nullptr;
    }

    std::shared_ptr<kit::ViewController> screen = std::make_shared<kit::ViewController>();
    std::shared_ptr<DDAskImageContainerView> row = DDAskImageContainerView::initWithFrame({});
    std::vector<std::shared_ptr<kit::View>> reported;
};

} // namespace

TEST_F(PhotoRowTest, HeightFollowsItsPhotos)
{
    EXPECT_EQ(row->frame().height(), 0) << "an empty row takes no height";
    auto photo = addPhoto();
    // 85 is the 5-point top inset, the 75-point photo and the 5-point bottom inset.
    EXPECT_EQ(row->frame().height(), 85);
    // Also checks the left inset: x = 5.
    EXPECT_EQ(photo->frame(), (kit::Rect{5, 5, 75, 75}));
    row->removeImageView(photo);
    kit::testing::runUntilIdle();
    EXPECT_EQ(row->frame().height(), 0);
    EXPECT_EQ(reported, (std::vector<std::shared_ptr<kit::View>>{photo}));
}

TEST_F(PhotoRowTest, DeletingTheSecondOfThreeMovesTheThirdIntoItsPlace)
{
    auto first = addPhoto();
    auto second = addPhoto();
    auto third = addPhoto();
    // 5 + 2 × (75 + 5) = 165: the third photo follows two photos and their gaps.
    EXPECT_EQ(third->frame().minX(), 165);
    auto* button = deleteButtonOf(*second);
    ASSERT_TRUE(button);
    // maxX 75 and minY 0 are in the photo's own coordinates.
    EXPECT_EQ(button->frame().maxX(), 75) << "in the photo's top right corner";
    EXPECT_EQ(button->frame().minY(), 0);
    kit::testing::tap(*button);
    kit::testing::runUntilIdle();

    EXPECT_EQ(reported, (std::vector<std::shared_ptr<kit::View>>{second}));
    EXPECT_FALSE(second->superview());
    // After the removal: 5 inset + 75 first photo + 5 gap = 85.
    EXPECT_EQ(third->frame().minX(), 85) << "5 points after the first";
    // The remaining images keep their adding order, first before third.
    EXPECT_EQ(row->images(), (std::vector<kit::ImagePtr>{first->image(), third->image()}));
}

TEST_F(PhotoRowTest, ImagesKeepTheOrderOfAddingWhateverIsRemoved)
{
    std::vector<std::shared_ptr<DDImageView>> photos;
    for (int i = 0; i < 5; ++i)
        photos.push_back(addPhoto());
    // Removes from the middle and then the front, without running layout between them, before
    // adding again.
    row->removeImageView(photos[3]);
    row->removeImageView(photos[0]);
    auto sixth = addPhoto();
    EXPECT_EQ(row->images(),
        (std::vector<kit::ImagePtr>{photos[1]->image(), photos[2]->image(), photos[4]->image(), sixth->image()}));
}

TEST_F(PhotoRowTest, ALineWiderThanTheRowScrolls)
{
    for (int i = 0; i < 6; ++i)
        addPhoto();
    // 6 × 75 + 7 × 5 = 450 + 35 = 485.
    EXPECT_EQ(row->holderView()->frame().width(), 485) << "6 photos, 7 gaps";
    // The holder's superview must be a kit::ScrollView whose content width matches the holder's,
    // so the line scrolls.
    auto* scroll = dynamic_cast<kit::ScrollView*>(row->holderView()->superview());
    ASSERT_TRUE(scroll);
    EXPECT_EQ(scroll->contentSize().width, 485);
}

TEST_F(PhotoRowTest, RemovingAViewThatIsNoPhotoChangesNothing)
{
    // One real photo, so the row has something that must stay unchanged.
    auto photo = addPhoto();
    auto other = std::make_shared<kit::View>();
    // The stray view is in the holder but was never added as a photo.
    row->holderView()->addSubview(other);
    // Neither the stray view nor nullptr is reported or removed, and the photo count stays at one.
    row->removeImageView(other);
    row->removeImageView(nullptr);
    EXPECT_TRUE(reported.empty());
    EXPECT_EQ(row->imageViewArr().size(), 1u);
    EXPECT_TRUE(other->superview());
}
