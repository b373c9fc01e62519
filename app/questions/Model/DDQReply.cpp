/*
 * Maps one message of a conversation and turns it into chat rows. sendSeconds and senderUid read
 * the text or loosely typed fields as integers. chatCellModelWithAvatar builds the rows, and each
 * row keeps a weak link back to this message.
 */
#include "app/questions/Model/DDQReply.h"

#include "app/Library/Category/NSString+Additions.h"
#include "app/Library/Model/TLField.h"
#include "app/Library/Model/TLNumbers.h"
#include "app/questions/Model/DDChatCellModel.h"

const TLModelInfo& DDQReply::modelInfo() const
{
    using M = DDQReply;
    using F = TLField;
    static const TLModelInfo info = TLModelInfo::of<M>({
        F::of("id", &M::id),
        F::of("isreply", &M::isreply),
        F::of("content", &M::content),
        F::of("fangan", &M::fangan),
        F::of("is_adopy", &M::is_adopy),
        F::of("rid", &M::rid),
        F::of("sendtime", &M::sendtime),
        F::of("uid", &M::uid),
        F::of("yiju", &M::yiju),
        F::of("zhengzhuang", &M::zhengzhuang),
        F::of("inkWords", &M::inkWords).as(TLFieldKind::AnyArray),
        F::of("links", &M::links).as(TLFieldKind::AnyArray),
        F::of("picThumbs", &M::picThumbs),
        F::of("picUrls", &M::picUrls),
    });
    return info;
}

std::int64_t DDQReply::sendSeconds() const
{
    return TLNumbers::integerValue(sendtime);
}

std::int64_t DDQReply::senderUid() const
{
    // When jsonInteger gives no value for uid, the sender id reads as 0.
    return TLNumbers::jsonInteger(uid).value_or(0);
}

std::vector<std::shared_ptr<DDChatCellModel>> DDQReply::chatCellModelWithAvatar(
    const std::string& avatar, const std::string& name, bool opposite)
{
    auto row = [&](std::uint64_t type) {
        auto cell = std::make_shared<DDChatCellModel>();
        cell->type = type;
        cell->opposite = opposite;
        // weak_from_this is empty unless this message is owned by a shared_ptr, so rows made from
        // a message held any other way carry no reply link. Being weak, the link does not keep the
        // message alive.
        cell->reply = weak_from_this();
        cell->uid = uid;
        cell->avatar = avatar;
        cell->uName = name;
        return cell;
    };
    std::vector<std::shared_ptr<DDChatCellModel>> rows;
    if (NSString::dd_isValid(content)) {
        rows.push_back(row(DDChatCellModel::Text));
        rows.back()->content = content;
    }
    // For example, two thumbnails with one full URL give full sizes picUrls[0], then picThumbs[1].
    for (std::size_t i = 0; i < picThumbs.size(); ++i) {
        rows.push_back(row(DDChatCellModel::Picture));
        rows.back()->imgUrl = picThumbs[i];
        // The answer does not promise a full-size address for every thumbnail; the thumbnail stands in.
        rows.back()->fullSizeImgUrl = i < picUrls.size() ? picUrls[i] : picThumbs[i];
    }
    return rows;
}
