/*
 * Keeps one advertising identifier for the process as a random upper-case version 4 UUID. The slot
 * makes a LocalAdvertisingIdentifier on first use. Its uuidString() fetches the text through
 * persistedText under a mutex and keeps it, so later calls answer from memory.
 */
#include "kit/device/AdvertisingIdentifier.h"

#include "kit/device/Current.h"
#include "kit/device/PersistedText.h"

namespace kit {
namespace {

Current<AdvertisingIdentifier>& slot()
{
    static Current<AdvertisingIdentifier> current([] { return std::make_shared<LocalAdvertisingIdentifier>(); });
    return current;
}

// A random (version 4) UUID.
std::string makeUUID()
{
    auto bytes = randomBytes(16);
    // Sets the high four bits of byte 6 to 4, the version, and the top two bits of byte 8 to
    // binary 10, the variant.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
    std::string hex = hexText(bytes, true);
    return hex.substr(0, 8) + '-' + hex.substr(8, 4) + '-' + hex.substr(12, 4) + '-' + hex.substr(16, 4) + '-' +
        hex.substr(20);
}

} // namespace

std::shared_ptr<AdvertisingIdentifier> AdvertisingIdentifier::current()
{
    return slot().get();
}

void AdvertisingIdentifier::setCurrent(std::shared_ptr<AdvertisingIdentifier> identifier)
{
    slot().set(std::move(identifier));
}

bool isUpperCaseUUID(const std::string& text)
{
    if (text.size() != 36)
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // Dashes sit at 8, 13, 18 and 23, giving groups of 8-4-4-4-12 characters, and lower-case
        // hex fails the check.
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')))
            return false;
    }
    return true;
}

std::string LocalAdvertisingIdentifier::uuidString()
{
    std::lock_guard lock(mutex_);
    if (identifier_.empty())
        identifier_ = persistedText(file, isUpperCaseUUID, makeUUID);
    return identifier_;
}

} // namespace kit
