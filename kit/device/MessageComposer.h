#pragma once
// Text messages (SMS): the device's side of the message composer screen (kit/media). The local phone
// sends a message by appending it to $TILLORA_HOME/sms-outbox.jsonl; {"sms": {"canSend": false}} in
// device.json takes the service away. Nothing is sent but what the person sends from the screen.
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
    static std::shared_ptr<MessageComposer> current();
    static void setCurrent(std::shared_ptr<MessageComposer> composer);

    virtual ~MessageComposer() = default;

    virtual bool canSendText() = 0;
    // Sends the message the person confirmed; false when it could not go.
    virtual bool send(const TextMessage& message) = 0;
};

class LocalMessageComposer : public MessageComposer {
public:
    static constexpr const char* outboxFile = "sms-outbox.jsonl";

    bool canSendText() override;
    bool send(const TextMessage& message) override;
};

} // namespace kit
