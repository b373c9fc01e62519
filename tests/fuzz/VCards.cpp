// An address book file as a phone exports it.
#include "kit/device/VCard.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kit::parseVCards(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
