#pragma once
// One message of an answer's conversation.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/Library/Model/TLModel.h"
#include "kit/foundation/Value.h"

class DDChatCellModel;

class DDQReply : public TLModel, public std::enable_shared_from_this<DDQReply> {
public:
    const TLModelInfo& modelInfo() const override;

    // Fields mapped from the JSON key of the same name, in declaration order.
    kit::Value id;
    std::int64_t isreply = 0; // 0: the asker sent it; otherwise the answerer
    std::string content;
    std::string fangan;
    std::string is_adopy;
    std::string rid;
    std::string sendtime; // whole seconds since 1970 as decimal text
    kit::Value uid; // the sender's id, a number or a decimal text
    std::string yiju;
    std::string zhengzhuang;
    kit::Value inkWords;
    kit::Value links;
    std::vector<std::string> picThumbs;
    std::vector<std::string> picUrls; // index for index with picThumbs

    std::int64_t sendSeconds() const;
    std::int64_t senderUid() const;

    // The rows of this message: a text row when there is text, then one picture row per thumbnail.
    std::vector<std::shared_ptr<DDChatCellModel>> chatCellModelWithAvatar(
        const std::string& avatar, const std::string& name, bool opposite);
};
