/*
 * Keeps one process-wide pasteboard in a slot. general() fills the slot with an in-memory text
 * holder whenever it finds it empty, so after setGeneral(nullptr) the next call brings back a
 * fresh, empty in-process one.
 */
#include "kit/ui/Pasteboard.h"

#include "kit/foundation/SharedState.h"

namespace kit {
namespace {

// The text lives only in memory and starts empty, which string() then returns.
class InProcessPasteboard : public Pasteboard {
public:
    std::string string() const override { return text_; }
    void setString(const std::string& text) override { text_ = text; }

private:
    std::string text_;
};

std::shared_ptr<Pasteboard>& slot()
{
    static auto* pasteboard = new std::shared_ptr<Pasteboard>; // outlives views copied from at exit
    static auto& general = resetting(*pasteboard);
    return general;
}

} // namespace

std::shared_ptr<Pasteboard> Pasteboard::general()
{
    auto& pasteboard = slot();
    if (!pasteboard)
        pasteboard = std::make_shared<InProcessPasteboard>();
    return pasteboard;
}

void Pasteboard::setGeneral(std::shared_ptr<Pasteboard> pasteboard)
{
    slot() = std::move(pasteboard);
}

} // namespace kit
