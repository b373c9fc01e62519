/*
 * Holds the process-wide message composer, a LocalMessageComposer unless setCurrent replaces it,
 * which sends a text by appending it as one JSON line to the outbox file.
 */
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
    // Without an sms section or a "canSend" key the service is on.
    return deviceFlag(deviceSettings("sms"), "canSend", true);
}

bool LocalMessageComposer::send(const TextMessage& message)
{
    if (!canSendText())
        return false;
    // The line holds the main loop's clock time, the recipients and the body; false when appending
    // fails, and nothing is written when sending is off.
    return appendJsonLine(
        outboxFile, {{"time", RunLoop::main().now()}, {"recipients", message.recipients}, {"body", message.body}});
}

} // namespace kit
