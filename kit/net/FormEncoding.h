#pragma once
// The body of a form POST ("application/x-www-form-urlencoded").
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace kit {

// Pairs "key=value" joined by "&", sorted by key. Arrays give "key[]" pairs, dictionaries
// "key[sub]" pairs (nested, sorted), null the bare key, an empty text "key=". Null or an empty
// object gives the empty body.
std::string formEncode(const nlohmann::json& parameters);

// A form body encoded ahead of its request, on the thread that makes it: a large form (thousands of
// numbers) is encoded off the main loop.
class FormBody {
public:
    static FormBody encode(const nlohmann::json& parameters)
    {
        FormBody form;
        form.text_ = formEncode(parameters);
        return form;
    }
    const std::string& text() const { return text_; }

private:
    // Made only by encode: nothing else (a braced list of parameters) turns into one.
    FormBody() = default;
    std::string text_;
};

} // namespace kit
