/*
 * Builds an action sheet with the destructive button first, then the other buttons, then cancel.
 * The destructive and cancel indices are taken from what addButton returns. The base class's
 * handler forwards every tap to the block that can be set on the sheet.
 */
#include "app/Library/Widget/DDActionSheet.h"

#include "app/Library/Inline.h"

std::shared_ptr<DDActionSheet> DDActionSheet::initWithTitle(const std::string& title, CallBackBlock actionBlock,
    const std::string& cancelButtonTitle, const std::string& destructiveButtonTitle,
    const std::vector<std::string>& otherButtonTitles)
{
    auto sheet = std::make_shared<DDActionSheet>(title);
    if (!destructiveButtonTitle.empty())
        sheet->setDestructiveButtonIndex(sheet->addButton(destructiveButtonTitle));
    // An empty first title suppresses the whole list, even when later titles are not empty.
    if (!otherButtonTitles.empty() && !otherButtonTitles.front().empty())
        for (const auto& other : otherButtonTitles)
            sheet->addButton(other);
    if (!cancelButtonTitle.empty())
        sheet->setCancelButtonIndex(sheet->addButton(cancelButtonTitle));
    sheet->setCallBackBlock(std::move(actionBlock));
    return sheet;
}

DDActionSheet::DDActionSheet(const std::string& title) : kit::AlertView(Style::ActionSheet, title, std::string())
{
    // The handler belongs to this sheet, so it never outlives it.
    setHandler([this](int index, const std::string& buttonTitle) {
        // The block is read at tap time, so a later setCallBackBlock takes effect for taps after
        // it.
        if (callBackBlock_)
            callBackBlock_(index, buttonTitle);
    });
}

void DDActionSheet::show()
{
    // With no current window the call does nothing, and no callback follows.
    if (DDCurrentWindow())
        kit::AlertView::show();
}
