#pragma once
// The conversation of one answer ("/question/chatn"): both users, the messages and the table rows
// built from them.
#include <memory>
#include <vector>

#include "app/Library/Model/TLModel.h"

class DDChatCellModel;
class DDQReply;
class DDUser;

class DDChatModel : public TLModel {
public:
    const TLModelInfo& modelInfo() const override;

    // The table rows; the screen appends the rows of messages it sends.
    std::vector<std::shared_ptr<DDChatCellModel>> tableData;

    const std::shared_ptr<DDUser>& asker() const { return asker_; }
    const std::shared_ptr<DDUser>& replier() const { return replier_; }
    const std::vector<std::shared_ptr<DDQReply>>& list() const { return list_; }

    // Each setter stores its field and builds the rows again from the messages.
    void setAsker(std::shared_ptr<DDUser> asker);
    void setReplier(std::shared_ptr<DDUser> replier);
    void setList(std::vector<std::shared_ptr<DDQReply>> list);

private:
    void buildRows();

    std::shared_ptr<DDUser> asker_;
    std::shared_ptr<DDUser> replier_;
    std::vector<std::shared_ptr<DDQReply>> list_;
};
