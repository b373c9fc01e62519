#pragma once
// The question form presented in its own navigation stack over a plain screen, in a headless
// phone, against the fake service (which also stores the uploaded photos).
#include "app/Library/DDNavigationController.h"
#include "app/Library/DDUserManager.h"
#include "app/Library/Model/DDUser.h"
#include "app/Library/NetManager/DDSettings.h"
#include "app/Library/Widget/DDAssetView.h"
#include "app/Library/Widget/DDButton.h"
#include "app/Library/Widget/DDImageView.h"
#include "app/Library/Widget/DDPlaceHolderTextView.h"
#include "app/Library/Widget/DDTextField.h"
#include "app/questions/Ask/DDAskImageContainerView.h"
#include "app/questions/Ask/TLAskController.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/net/Digest.h"
#include "kit/ui/controls/StatusOverlay.h"
#include "tests/support/FakeService.h"
#include "tests/support/ScreenFixture.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

class AskFixture : public ServiceScreenFixture {
protected:
    AskFixture()
    {
        setenv("TILLORA_OSS_ENDPOINT", service.baseURL().c_str(), 1);
        std::ofstream(kit::dataHome() / "keys.json")
            << R"({"oss_access_key_id":"LTAI0123456789AB","oss_access_key_secret":"abcdefghijklmnopqrstuvwxyz0123"})";
        service.answerJSON(TLAskController::createPath, R"({"errNo":0})");
    }

    // The photo cache is the process's: each test fills it anew, through the library it puts in.
    void SetUp() override
    {
        DDAssetView::resetPhotoCache();
        ScreenFixture::SetUp();
        show(base);
    }

    // Sendings that are still waiting to dismiss their form finish.
    void TearDown() override
    {
        settle();
        DDAssetView::resetPhotoCache();
    }

    static void signIn(int uid = 1)
    {
        DDUserManager::sharedInstance().triggerUserKovWithUser(
            TLModel::modelOfClass<DDUser>({{"id", uid}, {"portraitThumb", ""}}));
    }

    // A real JPEG in the photo library, of its own colour so that its key is its own.
    static void saveJpeg(const std::string& name, int width, int height, std::uint8_t shade)
    {
        kit::Image image(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixel(x, y, {shade, std::uint8_t(x % 256), std::uint8_t(y % 256), 255});
        auto bytes = image.encodeJPEG(0.9);
        auto file = kit::LocalPhotoLibrary::folder() / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    // Opens the form after the cache of `photos` library photos was filled, as the tab bar does.
    std::shared_ptr<TLAskController> open(int photos = 0)
    {
        for (int i = 0; i < photos; ++i)
            saveJpeg("photo" + std::to_string(i) + ".jpg", 640 + i * 8, 480, std::uint8_t(30 * i));
        DDAssetView::loadPhotos();
        EXPECT_TRUE(kit::testing::runUntil([] { return !DDAssetView::isLoading(); }));
        kit::testing::runUntilIdle();
        auto form = std::make_shared<TLAskController>();
        base->presentViewController(DDNavigationController::initWithRootViewController(form), false);
        settle();
        return form;
    }

    // Picks library tiles of the grid (1 is the newest photo: tile 0 is the camera).
    static void pick(TLAskController& form, std::vector<int> items)
    {
        auto grid = form.assetView();
        for (int item : items) {
            auto cell = grid->collectionView().cellForItemAtIndexPath({0, item});
            ASSERT_TRUE(cell) << item;
            grid->didSelectItemAtIndexPath(grid->collectionView(), {0, item});
        }
        // The photos are fitted off the main loop and come back in turn.
        ASSERT_TRUE(kit::testing::runUntil([&] { return grid->fittingCount() == 0; }));
        settle();
    }

    // The object keys of the row's photos, in row order.
    static std::vector<std::string> rowKeys(TLAskController& form)
    {
        std::vector<std::string> keys;
        for (const auto& image : form.imageContainerView()->images()) {
            const auto jpeg = image->encodeJPEG(1.0);
            keys.push_back(kit::md5Hex(std::string(jpeg.begin(), jpeg.end())));
        }
        return keys;
    }

    static void typeTitle(TLAskController& form, const std::string& text)
    {
        form.titleField()->becomeFirstResponder();
        kit::testing::typeText(text);
        form.view()->endEditing(true);
        kit::testing::runUntilIdle();
    }

    static void pressSubmit(TLAskController& form) { kit::testing::tap(*form.submitButton()); }

    std::size_t requestsTo(const std::string& path) const
    {
        const auto all = service.requests();
        return std::size_t(std::count_if(all.begin(), all.end(), [&](const auto& r) { return r.path == path; }));
    }

    // Photos put into the object store.
    std::size_t uploads() const
    {
        const auto all = service.requests();
        return std::size_t(std::count_if(all.begin(), all.end(), [](const auto& r) { return r.method == "PUT"; }));
    }

    // The create request's body as its parts: "key=value", or "key" for a bare key.
    std::vector<std::string> sentParts() const
    {
        std::vector<std::string> parts;
        auto sent = service.lastRequest(TLAskController::createPath);
        if (!sent)
            return parts;
        std::string part;
        for (char c : sent->body + "&") {
            if (c != '&') {
                part += c;
                continue;
            }
            parts.push_back(part);
            part.clear();
        }
        std::sort(parts.begin(), parts.end());
        return parts;
    }

    static kit::StatusOverlay& overlay() { return kit::StatusOverlay::shared(); }
    static std::optional<kit::Value> stored() { return kit::UserDefaults::standard().get(TLAskController::storeKey); }

    std::shared_ptr<kit::ViewController> base = std::make_shared<kit::ViewController>();
};
