#pragma once
// The one share sheet: a bottom sheet with five targets (WeChat chat, WeChat moments, Sina Weibo,
// QQ friend, QZone) and a cancel button. It hands what the caller gave it to the share library for
// the target picked: a success says "分享成功!" and closes the sheet, a failure shows the library's
// reason and closes it, a cancellation leaves it open for another choice. It knows nothing of
// what is shared; each caller builds the four values and calls showInView. Main thread only.
#include "app/Library/Widget/DDActionView.h"
#include "kit/services/Share.h"

#include <memory>
#include <string>

namespace kit {
class Button;
}

class TLShareView : public DDActionView {
public:
    // A picture, the address of one, or none.
    using ShareImage = kit::ShareImage;

    // A missing title or link is an empty text: it is shared as nothing, never as a placeholder.
    static std::shared_ptr<TLShareView> initWithShareContent(
        std::string content, std::string title, std::string url, ShareImage image);

    const std::shared_ptr<kit::View>& shareView() const { return holderView(); }
    const std::string& content() const { return content_; }
    const std::string& title() const { return title_; }
    const std::string& url() const { return url_; }
    const ShareImage& image() const { return image_; }

    void weixinShare();
    void quanShare();
    void weiboShare();
    void qqShare();
    void qzoneShare();
    void cancelAction() { hide(); }

private:
    void buildPanel();
    // The image ready for the library: an address text escaped as an address (none when it is none).
    ShareImage preparedImage() const;
    // The sheet's text, title and link, as every platform takes them.
    kit::ShareContent linkRecord(kit::ShareContentType type) const;
    void share(kit::SharePlatform target, kit::ShareContent record);

    std::string content_;
    std::string title_;
    std::string url_;
    ShareImage image_;
};
