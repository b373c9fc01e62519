#pragma once
// The advertising identifier: an upper-case UUID text of 36 characters, made once per device and the
// same across launches. The local phone keeps it in $TILLORA_HOME/advertising-identifier.
#include <memory>
#include <mutex>
#include <string>

namespace kit {

class AdvertisingIdentifier {
public:
    static std::shared_ptr<AdvertisingIdentifier> current();
    static void setCurrent(std::shared_ptr<AdvertisingIdentifier> identifier);

    virtual ~AdvertisingIdentifier() = default;

    // Safe from any thread.
    virtual std::string uuidString() = 0;
};

class LocalAdvertisingIdentifier : public AdvertisingIdentifier {
public:
    static constexpr const char* file = "advertising-identifier";

    std::string uuidString() override;

private:
    std::mutex mutex_;
    std::string identifier_;
};

bool isUpperCaseUUID(const std::string& text);

} // namespace kit
