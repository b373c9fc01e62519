#pragma once
// Opening addresses outside the app: telephone links ("tel:4001234567"), the system settings, web pages.
// The local phone records each opened address in $TILLORA_HOME/opened-urls.jsonl and tells the hook.
#include "kit/foundation/URL.h"

#include <functional>
#include <memory>
#include <string>

namespace kit {

class URLOpener {
public:
    static std::shared_ptr<URLOpener> current();
    static void setCurrent(std::shared_ptr<URLOpener> opener);

    virtual ~URLOpener() = default;

    // False for text that is no absolute address; nothing is opened then.
    virtual bool openURL(const std::string& address) = 0;
};

class LocalURLOpener : public URLOpener {
public:
    static constexpr const char* recordFile = "opened-urls.jsonl";

    bool openURL(const std::string& address) override;
    // Told of every address opened (the simulator shows it).
    void setOnOpen(std::function<void(const URL&)> onOpen) { onOpen_ = std::move(onOpen); }

private:
    std::function<void(const URL&)> onOpen_;
};

} // namespace kit
