// The program `tillora`: the app in the simulator. Until the app's launch is written, it shows a
// plain screen with the answer of "/entrance", so the simulator and the service can be seen together.
#include "app/Library/Category/UIColor+Hex.h"
#include "app/Library/Model/TLAppInfoModel.h"
#include "app/Library/NetManager/DDNetManager.h"
#include "app/Library/NetManager/NSError+dd.h"
#include "kit/foundation/Value.h"
#include "kit/sim/Simulator.h"
#include "kit/ui/Label.h"
#include "kit/ui/Screen.h"
#include "kit/ui/Window.h"

#include <memory>

namespace {

std::shared_ptr<kit::Window> window;

std::shared_ptr<kit::Label> makeLabel(double y, double size, kit::Color color, std::string text)
{
    const double width = kit::Screen::main().bounds().size.width;
    auto label = std::make_shared<kit::Label>(kit::Rect{0, y, width, size * 1.5});
    label->setTextAlignment(kit::TextAlignment::Center);
    label->setFont(kit::Font::systemFont(size));
    label->setTextColor(color);
    label->setText(std::move(text));
    return label;
}

void launch()
{
    window = std::make_shared<kit::Window>();
    window->setBackgroundColor(UIColor::dd_commonBackGroundColor());
    const double middle = kit::Screen::main().bounds().size.height / 2;
    window->addSubview(makeLabel(middle - 60, 36, UIColor::dd_lightGreenColor(), "Tillora"));
    auto status = makeLabel(middle, 17, UIColor::dd_textColorB(), "…");
    window->addSubview(status);
    window->makeKeyAndVisible();

    DDNetManager::requestWithPath<TLAppInfoModel>(
        "/entrance", kit::Value::object(),
        [status](std::shared_ptr<TLAppInfoModel> info) {
            status->setText(info->userinfo ? info->userinfo->name : "未登录");
        },
        [status](const kit::Error& error) { status->setText(NSError::dd_hudTip(error)); });
}

} // namespace

int main(int argc, char** argv)
{
    const int status = kit::sim::runSimulator(argc, argv, launch);
    window.reset();
    return status;
}
