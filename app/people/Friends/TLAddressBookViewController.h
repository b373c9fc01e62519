#pragma once
// "通讯录好友": finds the user's friends among the address book. Access is asked without blocking;
// the contacts are read and grouped by letter on a queue of the screen's own and handed over on the
// main loop; every number goes to the service in one request, whose answer says, number by number,
// who uses the service and how the two follow each other. A row follows such a user or invites the
// others by SMS with the user's invitation code. The search bar filters by name, pinyin or number.
#include "app/Library/Base/DDBaseViewController.h"
#include "app/Library/NetManager/DDWriteRequest.h"
#include "app/people/Friends/ContactsTableView.h"
#include "app/people/Friends/TLAddressFriendCell.h"
#include "app/people/Friends/TLContactGroups.h"
#include "kit/foundation/ValueFwd.h"
#include "kit/media/MessageComposeViewController.h"
#include "kit/net/FormEncoding.h"
#include "kit/ui/controls/SearchBar.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kit {
class DispatchQueue;
}

class TLAddressBookViewController : public DDBaseViewController,
                                    public ContactsTableViewDelegate,
                                    public kit::SearchBarDelegate,
                                    public TLInviteFriendCellDelegate,
                                    public kit::MessageComposeViewControllerDelegate {
public:
    using Section = std::vector<std::shared_ptr<TLContactInfo>>;
    static constexpr double kRowHeight = 48;
    // The public site's download page, whatever service the app talks to.
    static constexpr const char* kInvitationAddress = "https://www.tillora.com/share?from=iosyaoqing";

    TLAddressBookViewController();
    ~TLAddressBookViewController() override;

    void viewDidLoad() override;

    // Asks for access, reads and groups the book off the main thread, then sends the numbers.
    void loadContacts();

    const std::vector<std::string>& indexArray() const { return indexArray_; }
    const std::vector<Section>& friendModelArr() const { return friendModelArr_; }
    const Section& searchResults() const { return searchResults_; }
    const std::shared_ptr<ContactsTableView>& contactTableView() const { return contactTableView_; }
    const std::shared_ptr<kit::TableView>& searchResultsTableView() const { return searchResultsTableView_; }
    const std::shared_ptr<kit::SearchBar>& contactsSearchBar() const { return contactsSearchBar_; }

    // Both tables: the list and the search results.
    int numberOfSections(kit::TableView& table) override;
    int numberOfRowsInSection(kit::TableView& table, int section) override;
    std::string titleForHeaderInSection(kit::TableView& table, int section) override;
    std::vector<std::string> sectionIndexTitles(kit::TableView& table) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath&) override;
    double heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override { return kRowHeight; }
    void didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath&) override;
    // The platform's own index serves; the strip stays empty.
    std::vector<std::string> sectionIndexTitlesForABELTableView(ContactsTableView&) override { return {}; }

    void searchBarTextDidChange(kit::SearchBar&, const std::string& searchText) override;

    void inviteFriendCell(TLAddressFriendCell& cell, const std::shared_ptr<TLContactInfo>& model) override;
    // The invitation's composer closes whatever the person chose.
    void messageComposeViewControllerDidFinishWithResult(
        kit::MessageComposeViewController&, kit::MessageComposeResult) override;

private:
    void setupDataArrAndView();
    void readBook(bool granted);
    void groupsArrived(TLContactGroups groups, kit::FormBody numbers);
    void submitContacts(kit::FormBody numbers);
    void uploadFailed(const kit::Error& error);
    void matchAnswer(kit::Value data);
    // The rows of the grouped contacts, each with the answer's entry for its number, if any.
    static std::vector<Section> matchedRecords(const TLContactGroups& groups, const kit::Value& data);
    void showRecords(std::vector<Section> records);
    void setSearchResults(Section results);
    const std::shared_ptr<TLContactInfo>& recordAt(kit::TableView& table, const kit::IndexPath& path) const;
    void follow(std::weak_ptr<TLAddressFriendCell> cell, const std::shared_ptr<TLContactInfo>& model);
    // The composer over the screen, with the invitation to the contact's number.
    void inviteBySMS(const TLContactInfo& model);

    std::shared_ptr<kit::DispatchQueue> queue_;
    std::shared_ptr<const TLContactGroups> groups_; // as handed over; the queue matches the answer against it
    std::vector<std::string> indexArray_;
    std::vector<Section> friendModelArr_;
    Section searchResults_;
    std::shared_ptr<kit::SearchBar> contactsSearchBar_;
    std::shared_ptr<ContactsTableView> contactTableView_;
    std::shared_ptr<kit::TableView> searchResultsTableView_;
    // One follow out per contact: a second tap on the row sends nothing, another row's goes.
    std::map<std::int64_t, DDWriteRequest> follows_;
};
