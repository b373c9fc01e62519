#pragma once
// The sending of a question form: the sign-in gate, then the photos' upload, then the create
// request. Once the gate lets it through it is a write the user started: one at a time, and it runs
// to its end, keeping its form until then, so a form closed meanwhile still creates the question
// and stores or forgets the unsent one when it goes. Main thread only.
#include "app/Library/NetManager/DDWriteRequest.h"
#include "kit/graphics/Image.h"

#include <functional>
#include <memory>
#include <vector>

class TLAskContentModel;

class DDAskSending {
public:
    static constexpr const char* createPath = "/question/submit/create";

    // `began` runs when the gate lets the sending through and hands over the photos to upload once
    // they are ready;
    // `ended` runs once the question was created (true) or the sending stopped (false). Both run
    // while `form` is kept. A sending still held by the gate when another is submitted is dropped
    // by the gate.
    void submit(std::shared_ptr<void> form, std::shared_ptr<TLAskContentModel> model,
        std::function<void(std::function<void(std::vector<kit::ImagePtr>)>)> began,
        std::function<void(bool sent)> ended);
    // The form was closed: a sending held by the gate lets go of it; one under way goes on.
    void letGo();
    bool isSending() const { return write_.isSending(); }

private:
    struct Held {
        std::shared_ptr<void> form;
    };
    struct Run;
    static void upload(const std::shared_ptr<Run>& run, const std::vector<kit::ImagePtr>& photos);
    static void create(const std::shared_ptr<Run>& run);
    static void end(const std::shared_ptr<Run>& run, bool sent);

    DDWriteRequest write_;
    std::weak_ptr<Held> held_;
};
