/*
 * Finds the user's friends among the address book. viewDidLoad builds the views and starts a
 * pull-to-refresh whose handler is loadContacts. The chain then runs through readBook, which
 * groups people and encodes the numbers on the queue, and groupsArrived, which keeps the groups on
 * the main loop. It goes on through submitContacts and matchAnswer, which pairs the answer with
 * the rows on the queue, to showRecords on the main loop, which fills the list. Each hand-over is
 * bound weakly to the screen. The table callbacks serve both the list and the search results, told
 * apart by comparing the table with searchResultsTableView_. Row actions follow or invite
 * according to the record's rel.
 */
#include "app/people/Friends/TLAddressBookViewController.h"

#include "app/Library/Category/UIScrollView+DDRefresh.h"
#include "app/Library/DDFeatureScreens.h"
#include "app/Library/DDUserManager.h"
#include "app/Library/Model/DDUser.h"
#include "app/Library/Model/TLNumbers.h"
#include "app/Library/NetManager/DDNetManager.h"
#include "app/Library/NetManager/NSError+dd.h"
#include "app/Library/Widget/DDAlertView.h"
#include "app/Library/Widget/DDButton.h"
#include "app/people/Friends/ChineseString.h"
#include "app/people/Friends/TLContactInfo.h"
#include "kit/device/AddressBook.h"
#include "kit/foundation/BindWeak.h"
#include "kit/foundation/DispatchQueue.h"
#include "kit/foundation/Format.h"
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/Value.h"
#include "kit/ui/controllers/NavigationController.h"
#include "kit/ui/controls/StatusOverlay.h"

#include <unicode/unistr.h>

#include <map>

namespace {

// Both tables register and dequeue under this one identifier.
constexpr const char* kCellIdentifier = "cell";

void showError(const std::string& text)
{
    kit::StatusOverlay::shared().showError(text);
}

icu::UnicodeString folded(const std::string& text)
{
    // ICU case folding makes the comparison ignore case, also beyond ASCII: "ZHANG" and "zhang"
    // fold alike.
    return icu::UnicodeString::fromUTF8(text).foldCase();
}

bool containsIgnoringCase(const std::string& text, const icu::UnicodeString& foldedPart)
{
    // An empty field never matches.
    return !text.empty() && folded(text).indexOf(foldedPart) >= 0;
}

// A Chinese search text looks at names only; any other finds a Chinese name by its pinyin or its
// number, and another name by itself.
bool matches(const TLContactInfo& record, const std::string& searchText, bool chineseSearch)
{
    const auto part = folded(searchText);
    // The number is searched only when the record has pinyin.
    if (chineseSearch || record.pinyin.empty())
        return containsIgnoringCase(record.name, part);
    return containsIgnoringCase(record.pinyin, part) || containsIgnoringCase(record.tel, part);
}

// The entry's value under the key; null when it has none.
const kit::Value& field(const kit::Value& entry, const char* key)
{
    // A static null lets the function return a reference that stays valid when the key is missing.
    static const kit::Value none;
    auto found = entry.find(key);
    return found == entry.end() ? none : *found;
}

} // namespace

TLAddressBookViewController::TLAddressBookViewController() = default;
TLAddressBookViewController::~TLAddressBookViewController() = default;

void TLAddressBookViewController::viewDidLoad()
{
    DDBaseViewController::viewDidLoad();
    setTitle("通讯录好友");
    setupDataArrAndView();
    auto& table = *contactTableView_->tableView();
    // The header's spinner shows while the book is read and sent; a pull after a failure sends again.
    UIScrollView::dd_addPullToRefreshWithHandler(
        table, kit::bindWeak(this, [](TLAddressBookViewController& self, kit::ScrollView&) { self.loadContacts(); }));
    // The pull handler is bound weakly, so it does nothing once the screen is gone.
    UIScrollView::dd_beginPullToRefresh(table);
}

void TLAddressBookViewController::setupDataArrAndView()
{
    auto self = kit::sharedFrom(this);
    const kit::Rect bounds = view()->bounds();

    contactsSearchBar_ = std::make_shared<kit::SearchBar>(kit::Rect{0, 0, bounds.size.width, 40});
    contactsSearchBar_->setDelegate(self);

    contactTableView_ = ContactsTableView::initWithFrame(bounds);
    contactTableView_->setAutoresizingMask(kit::Autoresizing::FlexibleWidth | kit::Autoresizing::FlexibleHeight);
    contactTableView_->setDelegate(self);
    // The search bar is the list's header view, 40 points high.
    contactTableView_->tableView()->setTableHeaderView(contactsSearchBar_);
    view()->addSubview(contactTableView_);

    // The search results lie over the list, under the search bar, while there is a search text.
    searchResultsTableView_ = std::make_shared<kit::TableView>(
        kit::Rect{0, 40, bounds.size.width, bounds.size.height - 40}, kit::TableViewStyle::Plain);
    searchResultsTableView_->setAutoresizingMask(kit::Autoresizing::FlexibleWidth | kit::Autoresizing::FlexibleHeight);
    searchResultsTableView_->setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
    // This screen serves the results table too; each callback tells the two tables apart by
    // address.
    searchResultsTableView_->setDataSourceAndDelegate(*this);
    searchResultsTableView_->setHidden(true);
    view()->addSubview(searchResultsTableView_);

    // Both tables get the same cell factory, so cellForRowAtIndexPath can dequeue from either.
    for (auto* table : {contactTableView_->tableView().get(), searchResultsTableView_.get()})
        table->registerClass(
            [] { return std::make_shared<TLAddressFriendCell>(kit::TableViewCellStyle::Default, kCellIdentifier); },
            kCellIdentifier);
}

// Loading -------------------------------------------------------------------------------------

void TLAddressBookViewController::loadContacts()
{
    // The answer comes on the main loop, which meanwhile goes on.
    kit::AddressBook::current()->requestAccess(kit::weakCallback(this, &TLAddressBookViewController::readBook));
}

void TLAddressBookViewController::readBook(bool granted)
{
    // On refusal an alert explains where to allow access in the system settings.
    if (!granted)
        DDAlertView::initWithTitle("温馨提示", "请您设置允许Tillora访问您的通讯录\n设置->隐私->通讯录", {}, "确定", {})
            ->show();
    // The queue is made once and kept. Later loads and matchAnswer, which relies on it being set
    // here, run one after another on it.
    if (!queue_)
        queue_ = kit::DispatchQueue::serial("tillora.addressbook");
    // The task holds only a weak way back: a screen closed meanwhile is never touched off the main
    // thread. Closing it waits for the grouping under way, so no reading outlives the process.
    auto handOver = kit::weakCallback(this, &TLAddressBookViewController::groupsArrived);
    // The task captures the book and the weak hand-over, never the screen itself.
    queue_->async([book = kit::AddressBook::current(), handOver] {
        auto groups = TLContactGroups::groupPeople(book->people());
        // Thousands of numbers: joined and encoded here as well, not on the main loop.
        auto numbers = kit::FormBody::encode(kit::Value{{"phone", groups.joinedNumbers()}});
        // The handle is not kept; the weak hand-over is what stops a closed screen from being
        // touched.
        kit::dispatchAsyncMain([handOver, groups = std::move(groups), numbers = std::move(numbers)]() mutable {
            handOver(std::move(groups), std::move(numbers));
        }).detach();
    });
}

void TLAddressBookViewController::groupsArrived(TLContactGroups groups, kit::FormBody numbers)
{
    // The groups are held by a shared pointer, so a matching task that captured them keeps them
    // alive if a later load replaces groups_.
    groups_ = std::make_shared<const TLContactGroups>(std::move(groups));
    submitContacts(std::move(numbers));
}

void TLAddressBookViewController::submitContacts(kit::FormBody numbers)
{
    // The request's lifetime is tied to the screen's. A payload that is not an object or has no
    // "data" is matched as null, which gives every row its defaults.
    lifetime() += DDNetManager::requestWithPath("/friends/submit/contacts", std::move(numbers),
        kit::bindWeak(this,
            [](TLAddressBookViewController& self, const kit::Value& payload) {
                self.matchAnswer(payload.is_object() && payload.contains("data") ? payload["data"] : kit::Value());
            }),
        kit::weakCallback(this, &TLAddressBookViewController::uploadFailed));
}

void TLAddressBookViewController::uploadFailed(const kit::Error& error)
{
    // Ending the spinner lets a new pull retry the upload.
    UIScrollView::dd_endPullToRefresh(*contactTableView_->tableView());
    NSError::dd_showHudTip(error);
}

void TLAddressBookViewController::matchAnswer(kit::Value data)
{
    // Thousands of contacts take longer than a frame to match: on the queue, shown on the main loop.
    auto show = kit::weakCallback(this, &TLAddressBookViewController::showRecords);
    // The task captures the shared groups and the answer by value, so nothing on the queue reads
    // the screen's members.
    queue_->async([groups = groups_, data = std::move(data), show] {
        auto records = matchedRecords(*groups, data);
        kit::dispatchAsyncMain([show, records = std::move(records)]() mutable { show(std::move(records)); }).detach();
    });
}

std::vector<TLAddressBookViewController::Section> TLAddressBookViewController::matchedRecords(
    const TLContactGroups& groups, const kit::Value& data)
{
    // Each entry belongs to the number it carries; an entry without one to the number sent at its place.
    std::map<std::string, const kit::Value*> byNumber;
    const bool list = data.is_array();
    if (list)
        for (auto& entry : data)
            if (entry.is_object() && entry.contains("phone"))
                byNumber.emplace(ChineseString::RemoveSpecialCharacter(TLNumbers::jsonText(entry["phone"])), &entry);
    auto entryFor = [&](const std::string& number, std::size_t place) -> const kit::Value* {
        if (auto found = byNumber.find(number); found != byNumber.end())
            return found->second;
        // The fallback works by position: place counts rows across all sections in order. The
        // first row of the second section, after a four-row first section, has place 4. It takes
        // only an entry without a "phone" of its own.
        if (list && place < data.size() && data[place].is_object() && !data[place].contains("phone"))
            return &data[place];
        return nullptr;
    };

    std::vector<Section> sections;
    std::size_t place = 0;
    // nameArr, numberArr and pinyinArr are walked as parallel arrays indexed alike; sectionArr
    // gives one value per section.
    for (std::size_t section = 0; section < groups.nameArr.size(); ++section) {
        Section records;
        for (std::size_t row = 0; row < groups.nameArr[section].size(); ++row, ++place) {
            auto record = std::make_shared<TLContactInfo>();
            record->name = groups.nameArr[section][row];
            record->tel = groups.numberArr[section][row];
            record->pinyin = groups.pinyinArr[section][row];
            record->sectionNumber = groups.sectionArr[section];
            if (auto* entry = entryFor(record->tel, place)) {
                record->subTitle = TLNumbers::jsonText(field(*entry, "name"));
                record->avatorUrl = TLNumbers::jsonText(field(*entry, "portraitThumb"));
                // A missing rel means not a user. A missing id gives 0, which
                // didSelectRowAtIndexPath treats as nobody to open.
                record->rel = TLNumbers::jsonInteger(field(*entry, "rel")).value_or(TLContactNotAUser);
                record->uid = TLNumbers::jsonInteger(field(*entry, "id")).value_or(0);
            }
            records.push_back(std::move(record));
        }
        sections.push_back(std::move(records));
    }
    return sections;
}

void TLAddressBookViewController::showRecords(std::vector<Section> records)
{
    friendModelArr_ = std::move(records);
    // The headers come from the same groups as the rows, so section n's title matches section n's
    // records.
    indexArray_ = groups_->indexArray;

    auto& table = *contactTableView_->tableView();
    UIScrollView::dd_endPullToRefresh(table);
    // After a successful load the pull is turned off, so the list is not fetched again.
    UIScrollView::dd_setPullToRefreshEnabled(table, false);
    // The reload waits for the next pass of the main loop. It is bound weakly and tracked by the
    // screen's lifetime.
    lifetime() += kit::dispatchAsyncMain(
        kit::bindWeak(this, [](TLAddressBookViewController& self) { self.contactTableView_->reloadData(); }));
}

// Rows ----------------------------------------------------------------------------------------

int TLAddressBookViewController::numberOfSections(kit::TableView& table)
{
    // The search results are one section without a header or index.
    return &table == searchResultsTableView_.get() ? 1 : static_cast<int>(friendModelArr_.size());
}

int TLAddressBookViewController::numberOfRowsInSection(kit::TableView& table, int section)
{
    if (&table == searchResultsTableView_.get())
        return static_cast<int>(searchResults_.size());
    // at() throws for a section past the list.
    return static_cast<int>(friendModelArr_.at(section).size());
}

std::string TLAddressBookViewController::titleForHeaderInSection(kit::TableView& table, int section)
{
    return &table == searchResultsTableView_.get() ? std::string() : indexArray_.at(section);
}

std::vector<std::string> TLAddressBookViewController::sectionIndexTitles(kit::TableView& table)
{
    return &table == searchResultsTableView_.get() ? std::vector<std::string>{} : indexArray_;
}

const std::shared_ptr<TLContactInfo>& TLAddressBookViewController::recordAt(
    kit::TableView& table, const kit::IndexPath& path) const
{
    if (&table == searchResultsTableView_.get())
        return searchResults_.at(path.row);
    return friendModelArr_.at(path.section).at(path.row);
}

std::shared_ptr<kit::TableViewCell> TLAddressBookViewController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& path)
{
    auto cell =
        std::static_pointer_cast<TLAddressFriendCell>(table.dequeueReusableCellWithIdentifier(kCellIdentifier, path));
    // Reused cells may carry another delegate or record, so both are set on every dequeue.
    cell->setDelegate(kit::sharedFrom(this));
    cell->setModel(recordAt(table, path));
    return cell;
}

void TLAddressBookViewController::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path)
{
    const auto& record = recordAt(table, path);
    // uid 0 means no account to show, and without a navigation controller there is nowhere to push
    // it.
    if (record->uid == 0 || !navigationController())
        return;
    // The card screen may not be available, in which case nothing is pushed.
    if (auto card = DDFeatureScreens::userCardController(kit::Value(record->uid)))
        navigationController()->pushViewController(card, true);
}

// Search --------------------------------------------------------------------------------------

void TLAddressBookViewController::searchBarTextDidChange(kit::SearchBar&, const std::string& searchText)
{
    Section results;
    // An empty text gives no results and hides the results table.
    if (!searchText.empty()) {
        // Whether the search is Chinese is decided once, for the whole text.
        const bool chineseSearch = ChineseString::isIncludeChineseInString(searchText);
        for (auto& section : friendModelArr_)
            for (auto& record : section)
                if (matches(*record, searchText, chineseSearch))
                    results.push_back(record);
    }
    searchResultsTableView_->setHidden(searchText.empty());
    setSearchResults(std::move(results));
}

void TLAddressBookViewController::setSearchResults(Section results)
{
    searchResults_ = std::move(results);
    searchResultsTableView_->reloadData();
}

// Row actions ---------------------------------------------------------------------------------

void TLAddressBookViewController::inviteFriendCell(
    TLAddressFriendCell& cell, const std::shared_ptr<TLContactInfo>& model)
{
    if (!model)
        return;
    // Strangers and people who follow the user can be followed; non-users get an SMS; any other
    // relation does nothing.
    switch (model->rel) {
    case TLContactStrangers:
    case TLContactFollowsMe:
        // The cell goes on as a weak pointer, so the request does not keep a reused or removed row
        // alive.
        follow(kit::sharedFrom(&cell), model);
        break;
    case TLContactNotAUser:
        inviteBySMS(*model);
        break;
    default:
        break;
    }
}

void TLAddressBookViewController::follow(
    std::weak_ptr<TLAddressFriendCell> cell, const std::shared_ptr<TLContactInfo>& model)
{
    // The relation the tap asks for, from the record as it was tapped. It runs to its end if the
    // screen is left.
    const auto next = model->rel == TLContactFollowsMe ? TLContactMutual : TLContactFollowed;
    // Requests are kept per uid in follows_, created on first use.
    follows_[model->uid].send(
        "/friends/submit/follow", kit::Value{{"uid", model->uid}},
        [cell = std::move(cell), model, next](const kit::Value&) {
            // The shared record is changed even if the row is gone, so the list and the search
            // results both show the new relation.
            model->rel = next;
            // The row may show another record by now.
            if (auto row = cell.lock(); row && row->model() == model)
                row->setModel(model);
        },
        [](const kit::Error& error) { NSError::dd_showHudTip(error); });
}

void TLAddressBookViewController::inviteBySMS(const TLContactInfo& model)
{
    // Nobody to send it to.
    if (model.tel.empty())
        return;
    if (!kit::MessageComposeViewController::canSendText()) {
        showError("短信消息不可用");
        return;
    }
    auto& user = DDUserManager::sharedInstance().user();
    // With no signed-in user the code is empty.
    const std::string code = user ? user->mycode : std::string();
    auto composer = std::make_shared<kit::MessageComposeViewController>();
    composer->setMessageComposeDelegate(kit::sharedFrom(this));
    composer->setRecipients({model.tel});
    // The two placeholders are filled in order: the download page, then the code.
    composer->setBody(kit::format("推荐你用Tillora,%@,我的邀请码是%@.", {kInvitationAddress, code}));
    presentViewController(composer, true);
}

void TLAddressBookViewController::messageComposeViewControllerDidFinishWithResult(
    kit::MessageComposeViewController&, kit::MessageComposeResult)
{
    // The composer is dismissed whether the message was sent, cancelled or failed.
    dismissViewController(true);
}
