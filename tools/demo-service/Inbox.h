#pragma once
// The signed-in users' messages: on a seeded user's first look, one message of every kind about the
// seed's questions (the user's own first); a user who joined since has none, as nothing has happened
// to them yet. The list in pages, and deleting one or all of them.
#include "tools/demo-service/Store.h"

#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace demo {

class Inbox {
public:
    explicit Inbox(const Seed& seed);

    // "/usermsg/list2", "/usermsg/submit/del" and "/usermsg/submit/clear" for the viewer (0: nobody
    // signed in, refused); none for any other path.
    std::optional<Reply> answer(const std::string& path, const Call& call, std::int64_t viewer);

private:
    struct Subject {
        std::string qid;
        std::string title;
        std::int64_t asker = 0;
        std::int64_t replier = 0; // 0: the question has no answer
    };
    std::vector<kit::Value>& messagesOf(std::int64_t viewer);

    std::mutex mutex_;
    std::vector<Subject> subjects_;
    std::set<std::int64_t> seeded_;
    std::map<std::int64_t, std::vector<kit::Value>> inboxes_;
    std::int64_t lastId_ = 0;
};

// How the service answers a form POST to `path`: the inbox's paths, then the store's. A field of
// the wrong kind or out of range gets the refusal, like any other field the service cannot use.
Reply answerForm(Store& store, Inbox& inbox, const std::string& path, const Call& call);

} // namespace demo
