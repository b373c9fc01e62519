#pragma once
// The user record: the signed-in user and every user shown in a list, a card, a question or an answer.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Library/Model/DDCrop.h"
#include "app/Library/Model/TLModel.h"
#include "kit/foundation/Value.h"
#include "kit/graphics/AttributedString.h"

namespace kit {
class Image;
}

class DDUser : public TLModel {
public:
    const TLModelInfo& modelInfo() const override;

    // Fields mapped from the JSON key of the same name, in declaration order.
    kit::Value experttype;
    kit::Value id; // number or text, as the service sends it; see uid()
    std::int64_t level = 0;
    kit::Value utype;
    std::string area;
    std::string name; // may carry "<qem>" highlight tags (search results)
    std::string phone;
    std::string portrait; // object key of the portrait picture; empty when none
    std::string portraitThumb;
    std::string portraitUrl;
    kit::Value etInfo; // dictionary
    bool hasExpert = false;
    bool isAdmin = false;
    bool followed = false; // the current user follows this user
    std::string auth;
    std::string did;
    std::string exp;
    std::string expinfo;
    std::string mycode; // the user's own invitation code
    std::string score;
    std::string vcode;
    std::int64_t loginDays = 0;
    std::string character;
    // express: see express() / setExpress()
    std::string haunt;
    // intro: see intro() / setIntro()
    // sex: see sex() / setSex()
    kit::Value block; // dictionary
    kit::Value urole; // dictionary
    std::string adopted;
    std::string approval;
    std::string fanscount;
    std::string followcount;
    std::string hotrcount;
    std::string inviteucount;
    std::string newmsg;
    std::string newquanmsg;
    std::string qcount;
    std::string qviewtime;
    std::string rcount;
    std::vector<std::shared_ptr<DDCrop>> gzzuowu; // the followed crops
    bool isFans = false; // this user follows the current user

    // Client-side only: the picture just chosen on the profile editor (never JSON, archive or equality).
    std::shared_ptr<const kit::Image> avatarImg;

    // The integer value of id (a number, or the leading integer of a text); 0 when id is missing.
    std::int64_t uid() const;

    // The signature; "这个人很懒，什么都没留下..." while the stored text is empty.
    std::string express() const;
    void setExpress(std::string text);

    // The introduction; "未填写" while the stored text is empty.
    std::string intro() const;
    void setIntro(std::string text);

    // 1 male, 2 female, anything else undisclosed; setting it sets sexStr().
    std::uint64_t sex() const { return sex_; }
    void setSex(std::uint64_t sex);
    // "男", "女" or "保密"; empty until sex has been assigned once (a restored or copied record has).
    const std::string& sexStr() const { return sexStr_; }

    bool hasRegistPhone() const { return !phone.empty(); }

    // name with its "<qem>" spans highlighted in the app font of size 13; made at the first reading and
    // then kept, so a later change of name does not refresh it. None for an empty name.
    const std::optional<kit::AttributedString>& attributeName();

private:
    std::string express_;
    std::string intro_;
    std::uint64_t sex_ = 0;
    std::string sexStr_;
    bool attributeNameMade_ = false;
    std::optional<kit::AttributedString> attributeName_;
};
