/*
 * Takes one question sending through a fixed order. submit waits at the sign-in gate, then claims
 * the write slot and calls began. upload either clears pics or uploads the photos through
 * DDAskPhotoUpload. create posts the model to createPath, and end frees the slot and reports to
 * ended. A Run shared by every callback keeps the form, the model and the upload alive until end.
 */
#include "app/questions/Ask/DDAskSending.h"

#include "app/Library/DDUserManager.h"
#include "app/Library/NetManager/DDNetManager.h"
#include "app/Library/NetManager/NSError+dd.h"
#include "app/questions/Ask/DDAskPhotoUpload.h"
#include "app/questions/Ask/TLAskContentModel.h"
#include "kit/foundation/Format.h"
#include "kit/ui/controls/StatusOverlay.h"

#include <utility>

namespace {

constexpr const char* unsendableText = "提问内容有误，无法提交";
constexpr const char* uploadFailedText = "%@张图片上传失败，请重新提交";

} // namespace

struct DDAskSending::Run {
    std::shared_ptr<void> form;
    std::shared_ptr<TLAskContentModel> model;
    std::function<void()> done; // frees the write's slot
    std::function<void(bool sent)> ended;
    std::shared_ptr<DDAskPhotoUpload> upload;
};

void DDAskSending::submit(std::shared_ptr<void> form, std::shared_ptr<TLAskContentModel> model,
    std::function<void(std::function<void(std::vector<kit::ImagePtr>)>)> began, std::function<void(bool sent)> ended)
{
    // The gate's callback owns the Held; held_ only watches it, so letGo can empty it while the
    // gate still waits.
    auto held = std::make_shared<Held>(Held{std::move(form)});
    held_ = held;
    // `this` belongs to the form, which `held` keeps for as long as it holds it.
    DDUserManager::sharedInstance().operationAfterLoginWithUserBlock(
        [this, held, model = std::move(model), began = std::move(began), ended = std::move(ended)](
            const std::shared_ptr<DDUser>&) {
            // The form is let through at most once. If letGo has already reset it, the user closed
            // the form and nothing starts.
            auto form = std::exchange(held->form, nullptr);
            if (!form)
                return;
            // claim gives nothing while another write holds the slot, and this sending is then
            // dropped.
            auto done = write_.claim();
            if (!done)
                return;
            auto run = std::make_shared<Run>(Run{std::move(form), model, std::move(done), ended, nullptr});
            began([run](const std::vector<kit::ImagePtr>& photos) { upload(run, photos); });
        });
}

void DDAskSending::letGo()
{
    if (auto held = held_.lock())
        held->form.reset();
}

void DDAskSending::upload(const std::shared_ptr<Run>& run, const std::vector<kit::ImagePtr>& photos)
{
    if (photos.empty()) {
        // Only what the form shows is sent: no photos, no keys.
        run->model->pics.reset();
        return create(run);
    }
    kit::StatusOverlay::shared().show();
    // The upload is kept in the Run so that it lives until its completion, which resets it.
    run->upload = DDAskPhotoUpload::start(photos, [run](const DDAskPhotoUpload::Result& result) {
        run->upload.reset();
        kit::StatusOverlay::shared().dismiss();
        // One failed photo stops the whole sending: if 1 of 3 fails, the message shows 1 and ended
        // hears false.
        if (result.failed > 0) {
            kit::StatusOverlay::shared().showError(kit::format(uploadFailedText, {result.failed}));
            return end(run, false);
        }
        // The keys, in the order their uploads completed, are written as a JSON array indented by
        // 4.
        run->model->pics = kit::Value(result.keys).dump(4);
        create(run);
    });
}

void DDAskSending::create(const std::shared_ptr<Run>& run)
{
    auto& overlay = kit::StatusOverlay::shared();
    auto parameters = run->model->requestParameters();
    // There are no parameters when a text cannot be written as JSON; the sending then ends without
    // a request.
    if (!parameters) {
        overlay.showError(unsendableText);
        return end(run, false);
    }
    overlay.show();
    DDNetManager::requestWithPath(
        createPath, *parameters,
        [run](const kit::Value&) {
            kit::StatusOverlay::shared().showSuccess("提问成功");
            end(run, true);
        },
        [run](const kit::Error& error) {
            NSError::dd_showHudTip(error);
            end(run, false);
        })
        .detach();
}

void DDAskSending::end(const std::shared_ptr<Run>& run, bool sent)
{
    // The slot is freed before ended runs, so isSending is already false when the form hears of
    // the end.
    run->done();
    auto form = std::move(run->form); // let go once its form has heard the end
    // ended is emptied as it runs, so it is called only once.
    std::exchange(run->ended, {})(sent);
}
