/*
 * Builds the sign-in landing inside the base controller's content view and routes each of its
 * buttons. Registration and the phone sign-in push screens, the help link opens a contact sheet,
 * and the social link opens a sheet whose choices start WeChat or QQ sign-in. Each WeChat
 * authorisation carries a random state kept in wechatStates_, and onAuthResponse accepts an answer
 * only by removing a matching state. Both social paths end in socialSignIn, which posts through
 * request_ and lets TLSignInAnswer finish the sign-in. The navigation bar is hidden while the
 * landing shows and restored when it leaves.
 */
#include "app/people/Login/TLLoginViewController.h"

#include "app/Library/Category/UIButton+DD.h"
#include "app/Library/Category/UIColor+Hex.h"
#include "app/Library/Category/UIImage+Additions.h"
#include "app/Library/Category/UIImageView+dd.h"
#include "app/Library/Category/UILabel+DD.h"
#include "app/Library/NetManager/NSError+dd.h"
#include "app/Library/Widget/DDActionSheet.h"
#include "app/Library/Widget/DDButton.h"
#include "app/people/Login/DDRealLoginController.h"
#include "app/people/Login/TLRegistAController.h"
#include "app/people/Login/TLSignInAnswer.h"
#include "app/resources/DDImages.h"
#include "kit/device/PersistedText.h"
#include "kit/device/URLOpener.h"
#include "kit/foundation/BindWeak.h"
#include "kit/foundation/Value.h"
#include "kit/services/QQ.h"
#include "kit/services/Share.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/controllers/NavigationController.h"
#include "kit/ui/controls/ImageView.h"
#include "kit/ui/controls/StatusOverlay.h"
#include "kit/ui/lists/ScrollView.h"
#include "kit/ui/Screen.h"

namespace {

// The sheet's call button is titled with this prefix and the handler matches on the same prefix,
// so the two stay in step.
constexpr const char* kCallPrefix = "呼叫";

// A system-type button with a blue title, used for the text links.
std::shared_ptr<DDButton> linkButton(const char* title)
{
    auto button = DDButton::buttonWithType(kit::ButtonType::System);
    button->setTitle(title, kit::ControlState::Normal);
    button->setTitleColor(UIColor::dd_textBlueColor(), kit::ControlState::Normal);
    return button;
}

// Returns the first three characters, a hyphen, then the rest.
std::string shownServicePhone()
{
    std::string number = TLLoginViewController::kServicePhone;
    return number.substr(0, 3) + "-" + number.substr(3);
}

} // namespace

void TLLoginViewController::viewDidLoad()
{
    DDBaseViewController::viewDidLoad();
    setEdgesForExtendedLayout(kit::RectEdge::All);
    view()->setBackgroundColor(kit::Color::white(1));
    buildForm();

    auto close = DDButton::buttonWithType(kit::ButtonType::System);
    close->setAccessibilityIdentifier("login_close");
    if (auto image = DDImages::imageNamed("login_close"))
        close->setImage(UIImage::dd_originalImage(*image), kit::ControlState::Normal);
    UIButton::dd_addTarget(*close, kit::weakCallback(this, &TLLoginViewController::closeAction));
    view()->addSubview(close);
    kit::makeConstraints(*close, [&](kit::ConstraintMaker& make) {
        make.leading().equalTo(view()).offset(15);
        make.top().equalTo(view()).offset(20);
    });
}

void TLLoginViewController::buildForm()
{
    // contentView and contentScrollView come from the base controller; both are painted white like
    // the root view.
    auto& form = contentView();
    form->setBackgroundColor(kit::Color::white(1));
    contentScrollView()->setBackgroundColor(kit::Color::white(1));

    auto header = std::make_shared<kit::ImageView>(DDImages::imageNamed("login_header"));
    form->addSubview(header);
    kit::makeConstraints(*header, [&](kit::ConstraintMaker& make) {
        make.top().equalTo(form).offset(35);
        make.leading().equalTo(form).offset(48);
        make.trailing().equalTo(form).offset(-48);
    });
    UIImageView::dd_aspectRatio(*header);

    auto slogan = UILabel::dd_labelWithFontSize(15, UIColor::dd_textColorA(), 2);
    slogan->setText("与数以百万的朋友一同参与线上讨论\n感受最为精彩的农业互联网生活体验");
    slogan->setTextAlignment(kit::TextAlignment::Center);
    // Its two lines wrap no narrower than the form's margins.
    slogan->setPreferredMaxLayoutWidth(kit::Screen::main().bounds().width() - 30);
    form->addSubview(slogan);
    kit::makeConstraints(*slogan, [&](kit::ConstraintMaker& make) {
        make.centerX().equalTo(form);
        make.top().equalTo(header->bottomAnchor()).offset(30);
    });

    auto regist = DDButton::greenBtnWithTitle("创建您的Tillora帐号");
    UIButton::dd_addTarget(*regist, kit::weakCallback(this, &TLLoginViewController::registAction));
    form->addSubview(regist);
    kit::makeConstraints(*regist, [&](kit::ConstraintMaker& make) {
        make.leading().equalTo(form).offset(15);
        make.trailing().equalTo(form).offset(-15);
        make.top().equalTo(slogan->bottomAnchor()).offset(45);
    });

    auto phone = DDButton::blackBtnWithTitle("通过手机号登录");
    UIButton::dd_addTarget(*phone, kit::weakCallback(this, &TLLoginViewController::loginWithPhoneAction));
    form->addSubview(phone);
    kit::makeConstraints(*phone, [&](kit::ConstraintMaker& make) {
        make.leading().equalTo(form).offset(15);
        make.trailing().equalTo(form).offset(-15);
        make.top().equalTo(regist->bottomAnchor()).offset(13);
    });

    auto social = linkButton("社交帐号登录");
    UIButton::dd_addTarget(*social, kit::weakCallback(this, &TLLoginViewController::thirdLogin));
    form->addSubview(social);
    kit::makeConstraints(*social, [&](kit::ConstraintMaker& make) {
        make.centerX().equalTo(form);
        make.height().equalTo(20);
        make.top().equalTo(phone->bottomAnchor()).offset(17);
    });

    auto orLabel = UILabel::dd_labelWithFontSize(15, UIColor::dd_textColorA(), 0);
    orLabel->setText("或");
    form->addSubview(orLabel);
    kit::makeConstraints(*orLabel, [&](kit::ConstraintMaker& make) {
        make.centerX().equalTo(form);
        make.top().equalTo(social->bottomAnchor()).offset(15);
    });

    auto help = linkButton("注册登录遇到问题");
    UIButton::dd_addTarget(*help, kit::weakCallback(this, &TLLoginViewController::call));
    form->addSubview(help);
    kit::makeConstraints(*help, [&](kit::ConstraintMaker& make) {
        make.centerX().equalTo(form);
        make.height().equalTo(20);
        make.top().equalTo(orLabel->bottomAnchor()).offset(17);
        // The last link ends at least 30 points above the content's bottom, so the content is
        // never shorter than the chain of views from the header down plus 30.
        make.bottom().lessThanOrEqualTo(form).offset(-30);
    });
}

void TLLoginViewController::viewWillAppear(bool animated)
{
    DDBaseViewController::viewWillAppear(animated);
    // The bar is toggled only when the landing sits in a navigation stack.
    if (auto stack = navigationController())
        stack->setNavigationBarHidden(true, animated);
}

void TLLoginViewController::viewWillDisappear(bool animated)
{
    DDBaseViewController::viewWillDisappear(animated);
    if (auto stack = navigationController())
        stack->setNavigationBarHidden(false, animated);
}

// Actions ------------------------------------------------------------------------------------------

void TLLoginViewController::closeAction()
{
    dismissViewController(true);
}

void TLLoginViewController::registAction()
{
    auto regist = std::make_shared<TLRegistAController>();
    // Registration turns the phone availability check on before the screen is pushed.
    regist->setCheckPhoneAvaiable(true);
    if (auto stack = navigationController())
        stack->pushViewController(regist, true);
}

void TLLoginViewController::loginWithPhoneAction()
{
    if (auto stack = navigationController())
        stack->pushViewController(std::make_shared<DDRealLoginController>(), true);
}

void TLLoginViewController::call()
{
    // The number is copied into the handler so the handler does not read the controller. The
    // handler gets the tapped title: "取消" and anything else without the prefix fail the test and
    // do nothing.
    const std::string number = kServicePhone;
    DDActionSheet::initWithTitle("联系我们",
        [number](int, const std::string& title) {
            if (title.starts_with(kCallPrefix))
                kit::URLOpener::current()->openURL("tel:" + number);
        },
        "取消", kCallPrefix + shownServicePhone(), {})
        ->show();
}

void TLLoginViewController::thirdLogin()
{
    // Both apps are checked once. With neither installed the tap returns silently and no sheet
    // appears.
    const bool wechat = kit::WeChatClient::current()->isInstalled();
    const bool qq = kit::QQApi::isQQInstalled();
    if (!wechat && !qq)
        return;
    auto sheet = TLThirdPartActionView::initWithFrame({});
    // Each button is hidden when its app is missing, so the sheet offers one or both.
    sheet->weixinBtn()->setHidden(!wechat);
    sheet->qqBtn()->setHidden(!qq);
    sheet->setDelegate(kit::sharedFrom(this));
    sheet->showInView(*view());
}

// Social sign-in -----------------------------------------------------------------------------------

void TLLoginViewController::actionViewDidSelectWeixinBtn(TLThirdPartActionView& sheet)
{
    // The sheet closes before the request goes out.
    sheet.hide();
    // Through the WeChat app, or the library's web page when WeChat cannot take the request.
    std::weak_ptr<kit::WeChatDelegate> delegate = kit::sharedFrom(this);
    // Sixteen random bytes become 32 hex characters. The state is inserted before sending, so even
    // an immediate answer finds it.
    std::string state = kit::hexText(kit::randomBytes(16), false);
    wechatStates_.insert(state);
    // When the request cannot be sent, its state is removed so nothing can later answer to it.
    if (!kit::WeChatClient::current()->sendAuthRequest({"snsapi_userinfo", state}, delegate))
        wechatStates_.erase(state);
}

void TLLoginViewController::onAuthResponse(const kit::WeChatAuthResponse& response)
{
    // erase returns how many states it removed. A count of 0 means the state was never asked for
    // or was already answered, so each state is used once and a replayed answer is ignored.
    if (wechatStates_.erase(response.state) == 0)
        return;
    // A failure code or an empty code sends nothing; the state has already been spent.
    if (response.errCode != kit::WeChatSuccess || response.code.empty())
        return;
    socialSignIn("/user/sns/weixin", kit::Value{{"code", response.code}});
}

void TLLoginViewController::actionViewDidSelectQQBtn(TLThirdPartActionView& sheet)
{
    sheet.hide();
    kit::ShareService::current()->getUserInfo(kit::SharePlatform::QQ,
        kit::bindWeak(this,
            [](TLLoginViewController& self, kit::ShareState state, std::optional<kit::ShareUser> user,
                std::optional<kit::Error> error) {
                // A cancel dismisses the overlay, and a failure shows the error's description or
                // an empty message. A success with a user goes on to qqUserArrived; a success
                // without a user does nothing.
                if (state == kit::ShareState::Cancel) {
                    kit::StatusOverlay::shared().dismiss();
                } else if (state == kit::ShareState::Fail) {
                    kit::StatusOverlay::shared().showError(error ? error->description : std::string());
                } else if (user) {
                    self.qqUserArrived(*user);
                }
            }));
}

void TLLoginViewController::qqUserArrived(const kit::ShareUser& user)
{
    // Without a credential no request is sent.
    if (!user.credential)
        return;
    // The QQ uid is sent as "userip", alongside the info built from the credential's raw data.
    socialSignIn("/user/sns/qq", kit::Value{{"userip", user.uid}, {"info", qqInfoText(user.credential->rawData)}});
}

std::string TLLoginViewController::qqInfoText(const kit::Value& rawData)
{
    // Raw data that is not an object, such as null or an array, is replaced by an empty object, so
    // null becomes {"pf":"qzone"}. A "pf" already in the object is overwritten.
    kit::Value info = rawData.is_object() ? rawData : kit::Value::object();
    info["pf"] = "qzone";
    return info.dump();
}

void TLLoginViewController::socialSignIn(const std::string& path, const kit::Value& parameters)
{
    request_.send(
        path, parameters,
        [](const kit::Value& payload) {
            // The error handler is dd_showHudTip passed directly, so failures show as its tip.
            if (!TLSignInAnswer::finishWithAnswer(payload))
                kit::StatusOverlay::shared().showError("登录失败");
        },
        NSError::dd_showHudTip);
}
