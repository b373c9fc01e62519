/*
 * Describes how a user maps to JSON and the archive, and derives the small readings from the
 * stored fields. express, intro and sex are read from their members but written through setters,
 * so restoring or copying a record runs setSex and rebuilds the label. phone is taken from JSON
 * but never archived.
 */
#include "app/Library/Model/DDUser.h"

#include "app/Library/Category/NSString+Highlight.h"
#include "app/Library/Category/UIFont+customFontOfSize.h"
#include "app/Library/Model/TLField.h"
#include "app/Library/Model/TLNumbers.h"

const TLModelInfo& DDUser::modelInfo() const
{
    using F = TLField;
    // Built once, on the first call for any user. No row renames its key, so each archive key
    // equals its JSON key.
    static const TLModelInfo info = TLModelInfo::of<DDUser>({
        F::of("experttype", &DDUser::experttype), F::of("id", &DDUser::id), F::of("level", &DDUser::level),
        F::of("utype", &DDUser::utype), F::of("area", &DDUser::area), F::of("name", &DDUser::name),
        // The service sends the number to its owner only; it stays off the device (the stored feed).
        F::of("phone", &DDUser::phone).notArchived(), F::of("portrait", &DDUser::portrait),
        F::of("portraitThumb", &DDUser::portraitThumb), F::of("portraitUrl", &DDUser::portraitUrl),
        F::of("etInfo", &DDUser::etInfo).as(TLFieldKind::Dictionary), F::of("hasExpert", &DDUser::hasExpert),
        F::of("isAdmin", &DDUser::isAdmin), F::of("followed", &DDUser::followed), F::of("auth", &DDUser::auth),
        F::of("did", &DDUser::did), F::of("exp", &DDUser::exp), F::of("expinfo", &DDUser::expinfo),
        F::of("mycode", &DDUser::mycode), F::of("score", &DDUser::score), F::of("vcode", &DDUser::vcode),
        F::of("loginDays", &DDUser::loginDays), F::of("character", &DDUser::character),
        F::of("express", &DDUser::express_, &DDUser::setExpress), F::of("haunt", &DDUser::haunt),
        F::of("intro", &DDUser::intro_, &DDUser::setIntro),
        F::of("sex", &DDUser::sex_, &DDUser::setSex).converted(TLIntegerOrZero),
        F::of("block", &DDUser::block).as(TLFieldKind::Dictionary),
        F::of("urole", &DDUser::urole).as(TLFieldKind::Dictionary), F::of("adopted", &DDUser::adopted),
        F::of("approval", &DDUser::approval), F::of("fanscount", &DDUser::fanscount),
        F::of("followcount", &DDUser::followcount), F::of("hotrcount", &DDUser::hotrcount),
        F::of("inviteucount", &DDUser::inviteucount), F::of("newmsg", &DDUser::newmsg),
        F::of("newquanmsg", &DDUser::newquanmsg), F::of("qcount", &DDUser::qcount),
        F::of("qviewtime", &DDUser::qviewtime), F::of("rcount", &DDUser::rcount), F::of("gzzuowu", &DDUser::gzzuowu),
        F::of("isFans", &DDUser::isFans),
        // sexStr is not stored: restore and copy rebuild it through setSex.
    });
    return info;
}

std::int64_t DDUser::uid() const
{
    // jsonInteger yields nothing when id holds no integer, so such a user has uid 0, and
    // hasLogin() only counts uids above 0.
    return TLNumbers::jsonInteger(id).value_or(0);
}

std::string DDUser::express() const
{
    // The table reads express_ itself, so JSON, archives and copies keep the empty text, never
    // this placeholder.
    return express_.empty() ? "这个人很懒，什么都没留下..." : express_;
}

void DDUser::setExpress(std::string text)
{
    express_ = std::move(text);
}

std::string DDUser::intro() const
{
    // As with express, the table reads intro_, so the placeholder never reaches an archive.
    return intro_.empty() ? "未填写" : intro_;
}

void DDUser::setIntro(std::string text)
{
    intro_ = std::move(text);
}

void DDUser::setSex(std::uint64_t sex)
{
    sex_ = sex;
    // Example: setSex(2) stores 2 with the female label; 0, 3 or a JSON null (turned into 0 by
    // TLIntegerOrZero) all get the undisclosed label.
    sexStr_ = sex == 1 ? "男" : sex == 2 ? "女" : "保密";
}

const std::optional<kit::AttributedString>& DDUser::attributeName()
{
    // The flag, not whether attributeName_ holds a value, marks the cache as made, so an empty
    // name's absent result is kept too and never recomputed.
    if (!attributeNameMade_) {
        attributeName_ = NSString::dd_parsedTagStrWithFont(name, UIFont::customFontOfSize(13));
        attributeNameMade_ = true;
    }
    return attributeName_;
}
