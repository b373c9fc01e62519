/*
 * Turns a conversation's asker, replier and messages into table rows. Each of the three JSON
 * fields goes through its setter, and each setter rebuilds the rows, but the rows are built only
 * once both users are present. The rows interleave time separators with the rows each message
 * yields, placed on the side that depends on who is viewing.
 */
#include "app/questions/Model/DDChatModel.h"

#include <optional>

#include "app/Library/Category/NSDate+DD.h"
#include "app/Library/Model/DDUser.h"
#include "app/Library/Model/TLField.h"
#include "app/Library/DDUserManager.h"
#include "app/questions/Model/DDChatCellModel.h"
#include "app/questions/Model/DDQReply.h"

namespace {

// A gap of 601 seconds between consecutive messages adds a time row; a gap of exactly 600 does
// not.
constexpr std::int64_t kTimeSeparatorGap = 600; // seconds between messages before a time row stands

// The signed-in viewer's id, none when nobody is signed in.
std::optional<std::int64_t> viewerUid()
{
    auto& manager = DDUserManager::sharedInstance();
    // Checked first so that user() is dereferenced only for a signed-in viewer.
    if (!manager.hasLogin())
        return std::nullopt;
    return manager.user()->uid();
}

} // namespace

const TLModelInfo& DDChatModel::modelInfo() const
{
    using M = DDChatModel;
    using F = TLField;
    static const TLModelInfo info = TLModelInfo::of<M>({
        F::of("asker", &M::asker_, &M::setAsker),
        F::of("replier", &M::replier_, &M::setReplier),
        F::of("list", &M::list_, &M::setList),
    });
    return info;
}

void DDChatModel::setAsker(std::shared_ptr<DDUser> asker)
{
    asker_ = std::move(asker);
    buildRows();
}

void DDChatModel::setReplier(std::shared_ptr<DDUser> replier)
{
    replier_ = std::move(replier);
    buildRows();
}

void DDChatModel::setList(std::vector<std::shared_ptr<DDQReply>> list)
{
    list_ = std::move(list);
    buildRows();
}

void DDChatModel::buildRows()
{
    if (!asker_ || !replier_)
        return;
    // Built afresh each time: a second setter call must not append a second copy of the rows.
    tableData.clear();
    auto viewer = viewerUid();
    // A viewer who takes part sees their own messages on the right. Anyone else sees the asker's
    // messages on the left and the replier's on the right.
    bool viewerTakesPart = viewer && (*viewer == asker_->uid() || *viewer == replier_->uid());
    const DDQReply* previous = nullptr;
    for (const auto& message : list_) {
        // A null message is skipped and does not become the previous message for the gap test.
        if (!message)
            continue;
        if (previous && message->sendSeconds() - previous->sendSeconds() > kTimeSeparatorGap) {
            auto time = std::make_shared<DDChatCellModel>();
            time->isTimeType = true;
            time->timeDateStr = NSDate::dd_timeChatStrWithTimeStamp(message->sendSeconds());
            tableData.push_back(std::move(time));
        }
        // A nonzero isreply takes the replier's avatar and name; otherwise the asker's are used.
        const DDUser& sender = message->isreply != 0 ? *replier_ : *asker_;
        bool opposite = viewerTakesPart ? message->senderUid() != *viewer : message->isreply == 0;
        auto rows = message->chatCellModelWithAvatar(sender.portraitThumb, sender.name, opposite);
        tableData.insert(tableData.end(), rows.begin(), rows.end());
        previous = message.get();
    }
}
