#pragma once
// Text messages (SMS). The local phone sends a message by appending it to
// $TILLORA_HOME/sms-outbox.jsonl; {"sms": {"canSend": false}} in device.json takes the service away.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kit {

enum class MessageComposeResult { Cancelled, Sent, Failed };

struct TextMessage {
    std::vector<std::string> recipients;
    std::string body;
};

class MessageComposer {
public:
    using ResultCallback = std::function<void(MessageComposeResult)>;
    // The composer sheet: shows the draft and, once the person has chosen, calls `decide` (once).
    using Sheet = std::function<void(const TextMessage& draft, ResultCallback decide)>;

    static std::shared_ptr<MessageComposer> current();
    static void setCurrent(std::shared_ptr<MessageComposer> composer);

    virtual ~MessageComposer() = default;

    virtual bool canSendText() = 0;
    // Puts the draft on the sheet; a message the person sends goes out. The result arrives on the main loop.
    virtual void compose(const TextMessage& draft, ResultCallback done) = 0;
    // The sheet the UI shows; none means the person sends every draft at once.
    virtual void setSheet(Sheet sheet) = 0;
};

class LocalMessageComposer : public MessageComposer {
public:
    static constexpr const char* outboxFile = "sms-outbox.jsonl";

    bool canSendText() override;
    void compose(const TextMessage& draft, ResultCallback done) override;
    void setSheet(Sheet sheet) override { sheet_ = std::move(sheet); }

private:
    Sheet sheet_;
};

} // namespace kit
