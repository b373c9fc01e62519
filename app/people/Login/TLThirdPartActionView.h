#pragma once
// The social sign-in sheet: QQ at three quarters of the width, WeChat at a quarter, and "取消". A
// hidden button leaves the other where it is. A choice goes to the delegate, which closes the sheet.
#include "app/Library/Widget/DDActionView.h"

#include <memory>

class DDButton;
class TLThirdPartActionView;

class TLThirdPartActionViewDelegate {
public:
    virtual ~TLThirdPartActionViewDelegate() = default;
    virtual void actionViewDidSelectWeixinBtn(TLThirdPartActionView& sheet) = 0;
    virtual void actionViewDidSelectQQBtn(TLThirdPartActionView& sheet) = 0;
};

class TLThirdPartActionView : public DDActionView {
public:
    static constexpr double kPanelHeight = 182;

    static std::shared_ptr<TLThirdPartActionView> initWithFrame(const kit::Rect& frame);
    explicit TLThirdPartActionView(const kit::Rect& frame);

    std::shared_ptr<DDButton> qqBtn() const { return qqBtn_.lock(); }
    std::shared_ptr<DDButton> weixinBtn() const { return weixinBtn_.lock(); }
    std::shared_ptr<TLThirdPartActionViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TLThirdPartActionViewDelegate> delegate) { delegate_ = std::move(delegate); }

    void qqAction();
    void weixinAction();

private:
    void buildPanel();
    std::shared_ptr<DDButton> platformButton(kit::View& panel, const char* image, const char* name, double centreFactor,
        double shift, void (TLThirdPartActionView::*action)());

    std::weak_ptr<DDButton> qqBtn_;
    std::weak_ptr<DDButton> weixinBtn_;
    std::weak_ptr<TLThirdPartActionViewDelegate> delegate_;
};
