#pragma once
// The about screen of the storyboard "Main": the application's name with its version, a fixed text
// about the service with its contacts, and a line at the foot.
#include "app/Library/Base/DDBaseViewController.h"

#include <memory>
#include <string>

namespace kit {
class Label;
class TextView;
} // namespace kit

class DDAboutController : public DDBaseViewController {
public:
    // The fixed text, its parts separated by line breaks.
    static const std::string& aboutText();

    void loadView() override;
    void viewDidLoad() override;

    std::shared_ptr<kit::TextView> textView() const { return textView_.lock(); }
    std::shared_ptr<kit::Label> versionLabel() const { return versionLabel_.lock(); }
    std::shared_ptr<kit::Label> contentLabel() const { return contentLabel_.lock(); }

private:
    std::weak_ptr<kit::TextView> textView_;
    std::weak_ptr<kit::Label> versionLabel_;
    std::weak_ptr<kit::Label> contentLabel_;
};
