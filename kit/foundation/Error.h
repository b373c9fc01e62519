#pragma once
#include <cstdint>
#include <string>

namespace kit {

// A failure as a value: never thrown across the kit/app boundary.
struct Error {
    std::string domain;
    std::int64_t code = 0;
    std::string description;

    bool operator==(const Error&) const = default;
};

} // namespace kit
