#pragma once
// The share sheet of a question: a bottom sheet that keeps what is to be shared. Its share targets
// are not built yet: shown, it is the sheet's backdrop, which closes on a touch.
#include "app/Library/Widget/DDActionView.h"
#include "kit/graphics/Image.h"

#include <memory>
#include <string>
#include <variant>

class TLShareView : public DDActionView {
public:
    // A picture, or the address of one.
    using ShareImage = std::variant<kit::ImagePtr, std::string>;

    static std::shared_ptr<TLShareView> initWithShareContent(
        std::string content, std::string title, std::string url, ShareImage image);

    const std::string& content() const { return content_; }
    const std::string& title() const { return title_; }
    const std::string& url() const { return url_; }
    const ShareImage& image() const { return image_; }

private:
    std::string content_;
    std::string title_;
    std::string url_;
    ShareImage image_;
};
