#include "kit/device/MessageComposer.h"

#include "kit/device/Current.h"
#include "kit/device/DeviceSettings.h"
#include "kit/device/JsonLines.h"
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/Value.h"

namespace kit {
namespace {

Current<MessageComposer>& slot()
{
    static Current<MessageComposer> current([] { return std::make_shared<LocalMessageComposer>(); });
    return current;
}

bool send(const TextMessage& message)
{
    return appendJsonLine(LocalMessageComposer::outboxFile,
        {{"time", RunLoop::main().now()}, {"recipients", message.recipients}, {"body", message.body}});
}

} // namespace

std::shared_ptr<MessageComposer> MessageComposer::current()
{
    return slot().get();
}

void MessageComposer::setCurrent(std::shared_ptr<MessageComposer> composer)
{
    slot().set(std::move(composer));
}

bool LocalMessageComposer::canSendText()
{
    return deviceFlag(deviceSettings("sms"), "canSend", true);
}

void LocalMessageComposer::compose(const TextMessage& draft, ResultCallback done)
{
    auto finish = [done = std::move(done)](MessageComposeResult result) {
        RunLoop::main().post([done, result] {
            if (done)
                done(result);
        });
    };
    if (!canSendText()) {
        finish(MessageComposeResult::Failed);
        return;
    }
    auto decided = std::make_shared<bool>(false);
    auto decide = [draft, finish, decided](MessageComposeResult choice) {
        if (*decided)
            return;
        *decided = true;
        if (choice == MessageComposeResult::Sent && !send(draft))
            choice = MessageComposeResult::Failed;
        finish(choice);
    };
    if (sheet_)
        sheet_(draft, decide);
    else
        decide(MessageComposeResult::Sent);
}

} // namespace kit
