#pragma once
// The records as the app reads them: field names, texts where the app expects texts, 0/1 flags,
// picture paths made into full addresses on this service.
#include "tools/demo-service/Seed.h"

namespace demo {

// Who is looking: some fields (favourite, agreed, phone) depend on the signed-in user (0: nobody).
struct Viewpoint {
    const Seed& data;
    std::string baseURL;
    std::int64_t viewer = 0;
};

kit::Value cropJSON(const Viewpoint& view, const Crop& crop);
kit::Value catalogueJSON(const Viewpoint& view);
kit::Value userJSON(const Viewpoint& view, const User& user);
kit::Value questionJSON(const Viewpoint& view, const Question& question);
kit::Value answerJSON(const Viewpoint& view, const Answer& answer);
kit::Value activityJSON(const Viewpoint& view, const Activity& activity);
// The conversation of one answer: the answer itself first (sent by the replier), then its follow-ups.
kit::Value conversationJSON(const Viewpoint& view, const Question& question, const User& replier);

} // namespace demo
