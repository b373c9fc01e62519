#include "app/people/Share/TLShareView.h"

std::shared_ptr<TLShareView> TLShareView::initWithShareContent(
    std::string content, std::string title, std::string url, ShareImage image)
{
    auto sheet = std::make_shared<TLShareView>();
    sheet->content_ = std::move(content);
    sheet->title_ = std::move(title);
    sheet->url_ = std::move(url);
    sheet->image_ = std::move(image);
    return sheet;
}
