#include "app/people/Setting/DDAboutController.h"

#include "app/Library/Category/UIColor+Hex.h"
#include "app/Library/Category/UIFont+customFontOfSize.h"
#include "app/Library/Category/UILabel+DD.h"
#include "app/Library/NetManager/DDSettings.h"
#include "kit/foundation/Format.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/controls/Label.h"
#include "kit/ui/controls/TextView.h"

const std::string& DDAboutController::aboutText()
{
    // A function-local static builds the string once, on the first call, and every later call
    // returns the same reference.
    static const std::string text =
        "Tillora是移动互联网农业远程诊断的开拓者，致力于解决我国农业生产中的食品安全、丰产丰收等难题，"
        "让农民增收致富，让农业可持续发展。\n"
        "专家下乡又慢又少，Tillora十五分钟为您解决问题：描述症状、拍张照片，权威的防治方案就到手，"
        "该买什么农药、什么化肥一清二楚。\n"
        "想要好收成，就找Tillora！\n"
        "\n"
        "联系方式：\n"
        "service@tillora.example\n"
        "QQ群：\n"
        "Tillora种植交流一群（已满）：100000001\n"
        "Tillora种植交流二群：100000002\n"
        "种植大户群：100000003\n"
        "农业专家群：100000004\n"
        "\n"
        "业务合作：\n"
        "010-00000001\n"
        "010-00000002";
    return text;
}

void DDAboutController::loadView()
{
    DDBaseViewController::loadView();
    // One scrolling page: on a short phone the text runs on below the screen instead of being cut
    // off above the copyright line.
    auto& root = view();
    auto& page = contentView();
    // The content view is at least as tall as the root view, so the foot can sit at the screen's
    // bottom when the text is short.
    kit::makeConstraints(*page, [&](kit::ConstraintMaker& make) { make.height().greaterThanOrEqualTo(root); });

    auto version = UILabel::dd_labelWithFontSize(17, UIColor::dd_textColorA(), 1);
    page->addSubview(version);
    kit::makeConstraints(*version, [&](kit::ConstraintMaker& make) {
        make.centerX().equalTo(page);
        make.top().equalTo(page).offset(20);
    });

    auto text = std::make_shared<kit::TextView>();
    text->setEditable(false);
    // With its own scrolling off, the text view's height follows its text, and that height is what
    // pushes the foot and the page down.
    text->setScrollEnabled(false);
    text->setFont(UIFont::customFontOfSize(14));
    text->setTextColor(UIColor::dd_textColorA());
    text->setBackgroundColor(kit::Color{0, 0, 0, 0});
    text->setTextContainerInset({0, 15, 0, 15});
    page->addSubview(text);
    kit::makeConstraints(*text, [&](kit::ConstraintMaker& make) {
        make.leading().trailing().equalTo(page);
        make.top().equalTo(version->bottomAnchor()).offset(15);
    });

    // At the foot of the screen, or under the text when that runs further.
    auto foot = UILabel::dd_labelWithFontSize(12, UIColor::dd_textColorC(), 1);
    foot->setText("Copyright © Tillora");
    page->addSubview(foot);
    kit::makeConstraints(*foot, [&](kit::ConstraintMaker& make) {
        make.centerX().equalTo(page);
        // This lower bound, together with the fixed bottom below, puts the foot at whichever is
        // lower: 10 points under the text or 15 points above the page's bottom.
        make.top().greaterThanOrEqualTo(text->bottomAnchor()).offset(10);
        make.bottom().equalTo(page).offset(-15);
    });

    textView_ = text;
    versionLabel_ = version;
    contentLabel_ = foot;
}

void DDAboutController::viewDidLoad()
{
    DDBaseViewController::viewDidLoad();
    setTitle("关于");
    textView()->setText(aboutText());
    // The %@ slot takes the short version, so the label reads "Tillora" followed directly by the
    // version, with no space between them.
    versionLabel()->setText(kit::format("Tillora%@", {DDSettings::appShortVersion()}));
}
