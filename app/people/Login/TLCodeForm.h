#pragma once
// The top of every form that proves a phone with an SMS code: the code field with its send button
// inside its right end, and the password field under it.
#include <memory>
#include <string>

namespace kit {
class View;
}
class DDButton;
class DDTextField;

struct TLCodeForm {
    std::shared_ptr<DDTextField> codeField;
    std::shared_ptr<DDButton> sendButton;
    std::shared_ptr<DDTextField> passwordField;

    // Adds the fields to the view, full width, the code field 16 points below its top.
    static TLCodeForm addTo(
        const std::shared_ptr<kit::View>& root, const std::string& sendTitle, const std::string& passwordPlaceholder);
};
