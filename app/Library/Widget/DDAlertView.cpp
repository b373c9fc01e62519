/*
 * Builds the platform's alert with a title and message, adds the cancel and other buttons in
 * order, and passes each tap's button index and title to one stored block.
 */
#include "app/Library/Widget/DDAlertView.h"

std::shared_ptr<DDAlertView> DDAlertView::initWithTitle(const std::string& title, const std::string& message,
    CallBackBlock actionBlock, const std::string& cancelButtonTitle, const std::vector<std::string>& otherButtonTitles)
{
    auto alert = std::make_shared<DDAlertView>(title, message);
    if (!cancelButtonTitle.empty())
        alert->addButton(cancelButtonTitle);
    for (const auto& other : otherButtonTitles)
        alert->addButton(other);
    // Index 0 is marked as cancel whenever any button exists, so with no cancel title the first
    // other title takes that role.
    if (alert->numberOfButtons() > 0)
        alert->setCancelButtonIndex(0);
    alert->setCallBackBlock(std::move(actionBlock));
    return alert;
}

DDAlertView::DDAlertView(const std::string& title, const std::string& message)
    : kit::AlertView(Style::Alert, title, message)
{
    // The handler belongs to this alert, so it never outlives it.
    setHandler([this](int index, const std::string& buttonTitle) {
        // With no block set, a tap does nothing.
        if (callBackBlock_)
            callBackBlock_(index, buttonTitle);
    });
}
