/*
 * Runs the search tab. On load it fetches suggestion words into up to two tag columns in the
 * scrolling content view. A word from a column or from the field is sent to "/search", and the
 * answer is turned into sections of rows that drive a result table over the columns. Each section
 * has a header, its items, and a footer when the service has more. An empty answer shows the
 * not-found picture instead, and clearing the field hides both again. While the field is edited, a
 * dimmed layer covers the screen. Row heights are computed in the estimate callback and kept in
 * each row's model.
 */
#include "app/discovery/Search/TLSearchController.h"

#include "app/discovery/Search/TLSearchBar.h"
#include "app/discovery/Search/TLSearchQuestionCell.h"
#include "app/discovery/Search/TLSearchQuestionController.h"
#include "app/discovery/Search/TLSearchResultModel.h"
#include "app/discovery/Search/TLSearchTitleCells.h"
#include "app/discovery/Search/TLSearchUserCell.h"
#include "app/discovery/Search/TLSearchUserController.h"
#include "app/Library/Category/NSString+trim.h"
#include "app/Library/Category/UIColor+Hex.h"
#include "app/Library/Category/UILabel+DD.h"
#include "app/Library/Category/UITableView+ZDAutoLayoutCell.h"
#include "app/Library/Category/UIView+Gesture.h"
#include "app/Library/DDFeatureScreens.h"
#include "app/Library/NetManager/DDNetManager.h"
#include "app/Library/NetManager/NSError+dd.h"
#include "app/Library/Widget/DDImageView.h"
#include "app/questions/Detail/DDQbController.h"
#include "app/resources/DDImages.h"
#include "kit/foundation/BindWeak.h"
#include "kit/foundation/Value.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/controllers/NavigationController.h"
#include "kit/ui/controls/Control.h"
#include "kit/ui/controls/StatusOverlay.h"
#include "kit/ui/gestures/TapGestureRecognizer.h"

namespace {

// The four reuse identifiers, one for each row kind; each is registered with its cell class in
// viewDidLoad.
constexpr const char* kHeaderCell = "headerCell";
constexpr const char* kQuestionCell = "qCell";
constexpr const char* kUserCell = "uCell";
constexpr const char* kFooterCell = "footerCell";
// The gap above the top tag column. History uses it, or popular searches when there is no history
// to show.
constexpr double kTagTop = 52;
// Duration, in seconds, of the dimming layer's fade in and fade out.
constexpr double kFadeSeconds = 0.3;

// The words of a suggestion list, or none when the value is no list.
std::optional<std::vector<std::string>> wordsOf(const kit::Value& answer, const char* key)
{
    // A missing key or a value that is not an array gives nullopt, and then no column is built. An
    // empty array gives an empty list, and that column takes no height.
    const auto found = answer.find(key);
    if (found == answer.end() || !found->is_array())
        return std::nullopt;
    std::vector<std::string> words;
    // Entries that are not strings are kept as their serialized text rather than dropped, so ["a",
    // 3] gives "a" and "3".
    for (const auto& word : *found)
        words.push_back(word.is_string() ? word.get<std::string>() : word.dump());
    return words;
}

// Adds one section for a result list: a header row, one row per item that points at the item
// weakly, and a footer row only when hasMore is set. For example, three questions with hasMore
// give five rows; without hasMore they give four.
template <class Item>
void appendSection(TLSearchController::Sections& sections, const TLSearchResultList<Item>* list,
    TLSearchCellType rowType, const char* header, TLSearchFooterType footerType, const char* footer)
{
    // A null or empty list adds no section at all, so a header never appears without items.
    if (!list || list->data.empty())
        return;
    std::vector<TLSearchCellModel> rows;
    rows.push_back({.cellType = TLSearchCellType::Header, .content = header});
    for (const auto& item : list->data)
        rows.push_back({.cellType = rowType, .contentModel = item});
    if (list->hasMore)
        rows.push_back({.cellType = TLSearchCellType::Footer, .content = footer, .footerCellType = footerType});
    sections.push_back(std::move(rows));
}

} // namespace

TLSearchController::TLSearchController()
{
    // The bottom bar stays visible when this screen is pushed.
    setHidesBottomBarWhenPushed(false);
}

TLSearchController::~TLSearchController() = default;

void TLSearchController::viewDidLoad()
{
    DDBaseViewController::viewDidLoad();
    setTitle("搜索");
    setUpSearchBar();
    auto& root = *view();

    // A tap anywhere on the screen ends editing in the search field.
    auto tap = UIView::dd_addTapgestureWithTarget(
        root, kit::bindWeak(this, [](TLSearchController& self, auto&&...) { self.scrollVIewTaped(); }));
    // Rows and words still get their taps.
    tap->setCancelsTouchesInView(false);

    contentView(); // the suggestions' scrolling column, behind everything else

    // The result table covers the whole view, above the suggestion column, and stays hidden until
    // the first answer arrives.
    resultTableView_ = std::make_shared<kit::TableView>(root.bounds(), kit::TableViewStyle::Plain);
    auto& table = *resultTableView_;
    table.setBackgroundColor(UIColor::dd_commonBackGroundColor());
    table.setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
    table.setHidden(true);
    table.registerClass(
        [] { return std::make_shared<TLSearchHeaderCell>(kit::TableViewCellStyle::Default, kHeaderCell); },
        kHeaderCell);
    table.registerClass(
        [] { return std::make_shared<TLSearchQuestionCell>(kit::TableViewCellStyle::Default, kQuestionCell); },
        kQuestionCell);
    table.registerClass(
        [] { return std::make_shared<TLSearchUserCell>(kit::TableViewCellStyle::Default, kUserCell); }, kUserCell);
    table.registerClass(
        [] { return std::make_shared<TLSearchFooterCell>(kit::TableViewCellStyle::Default, kFooterCell); },
        kFooterCell);
    // This controller is both data source and delegate, so the row callbacks below drive the
    // table.
    table.setDataSourceAndDelegate(*this);
    root.addSubview(resultTableView_);
    kit::makeConstraints(table, [&](kit::ConstraintMaker& make) { make.edges().equalTo(root).priorityMedium(); });

    // The not-found picture sits centred, 64 points above the table's centre. It is shown only
    // when an answer yields no sections.
    auto picture = std::make_shared<DDImageView>(DDImages::imageNamed("search_blank"));
    // Clipping is off because the label hangs outside the picture: the label's bottom sits 35
    // points below the picture's bottom.
    picture->setClipsToBounds(false);
    picture->setHidden(true);
    root.addSubview(picture);
    kit::makeConstraints(*picture, [&](kit::ConstraintMaker& make) {
        make.centerX().equalTo(table);
        make.centerY().equalTo(table.centerYAnchor()).offset(-64);
    });
    auto sorry = UILabel::dd_labelWithFontSize(15, UIColor::dd_textColorB(), 1);
    sorry->setText("很抱歉, 未找到结果");
    picture->addSubview(sorry);
    kit::makeConstraints(*sorry, [&](kit::ConstraintMaker& make) {
        make.centerX().equalTo(*picture);
        make.bottom().equalTo(picture->bottomAnchor()).offset(35);
    });
    notFondView_ = picture;

    // The suggestions are requested only once, here, when the view loads.
    loadSearchSug();
}

void TLSearchController::scrollVIewTaped()
{
    // Resigning ends editing, which in turn runs searchBarTextDidEndEditing and fades the dimming
    // layer out.
    if (auto bar = searchBar())
        bar->resignFirstResponder();
}

void TLSearchController::setUpSearchBar()
{
    // The controller itself becomes the bar's delegate, passed as a weak pointer.
    auto bar =
        TLSearchBar::searchBarWithDelegate(std::dynamic_pointer_cast<kit::SearchBarDelegate>(shared_from_this()));
    navigationItem().setTitleView(bar);
    searchBar_ = bar;
}

// Suggestions -----------------------------------------------------------------------------------

void TLSearchController::loadSearchSug()
{
    // The answer reaches the controller through a weak callback. No failure handler is given, so a
    // failed request builds no columns.
    lifetime() += DDNetManager::requestWithPath("/search/wordsug", kit::Value(),
        kit::weakCallback(this, &TLSearchController::setUPTagViewWithResponseObject), nullptr);
}

void TLSearchController::setUPTagViewWithResponseObject(const kit::Value& responseObject)
{
    // An answer that is not an object builds nothing and leaves scrolling as it was.
    if (!responseObject.is_object())
        return;
    auto& content = *contentView();
    // Both columns report their taps back to this controller, which they hold weakly.
    auto self = std::dynamic_pointer_cast<DDSearchTagViewDelegate>(shared_from_this());

    std::shared_ptr<DDSearchTagView> history;
    if (auto words = wordsOf(responseObject, "history")) {
        // The history column takes the top slot, kTagTop points down and centred.
        history = DDSearchTagView::initWithTitle("历史搜索", std::move(*words), self);
        content.addSubview(history);
        kit::makeConstraints(*history, [&](kit::ConstraintMaker& make) {
            make.top().equalTo(content).offset(kTagTop);
            make.centerX().equalTo(content);
        });
    }
    if (auto words = wordsOf(responseObject, "hot")) {
        auto hot = DDSearchTagView::initWithTitle("人气搜索", std::move(*words), self);
        content.addSubview(hot);
        // Popular searches go 40 points under the history column only when that column shows
        // words. Otherwise they take the top slot, because an empty history view has no height.
        const bool underHistory = history && !history->sugArray().empty();
        kit::makeConstraints(*hot, [&](kit::ConstraintMaker& make) {
            make.centerX().equalTo(content);
            if (underHistory)
                make.top().equalTo(history->bottomAnchor()).offset(40);
            else
                make.top().equalTo(content).offset(kTagTop);
            // Gives the column its height, so it scrolls.
            make.bottom().equalTo(content).offset(-15);
        });
    }
    // Scrolling is switched on only once the columns are in place.
    setEnableContentScroll(true);
}

void TLSearchController::tagViewSelectTagWithWord(DDSearchTagView&, const std::string& word, DDButton&)
{
    // A tapped word is searched exactly as it stands, without trimming, and is then shown in the
    // field.
    searchContentWithWord(word);
    if (auto bar = searchBar())
        bar->setText(word);
}

// Searching -------------------------------------------------------------------------------------

void TLSearchController::searchContentWithWord(const std::string& word)
{
    // The overlay stays up until the answer arrives; on failure the error's tip is shown instead.
    kit::StatusOverlay::shared().show();
    // searchingWord_ holds the latest word sent. When an answer arrives, resultWord_ takes that
    // latest word, and the footers fall back on it.
    searchingWord_ = word;
    searchRequest_ = DDNetManager::requestWithPath<TLSearchResultModel>("/search", kit::Value{{"word", word}},
        kit::bindWeak(this,
            [](TLSearchController& self, std::shared_ptr<TLSearchResultModel> result) {
                kit::StatusOverlay::shared().dismiss();
                self.resultWord_ = self.searchingWord_;
                self.setResultModel(std::move(result));
            }),
        [](const kit::Error& error) { NSError::dd_showHudTip(error); });
}

void TLSearchController::setResultModel(std::shared_ptr<TLSearchResultModel> resultModel)
{
    resultModel_ = std::move(resultModel);
    // The sections are rebuilt from scratch each time: questions first, then users, each only if
    // it has items.
    tableDataSourceArr_.clear();
    if (resultModel_) {
        appendSection(tableDataSourceArr_, resultModel_->q.get(), TLSearchCellType::Question, "问题",
            TLSearchFooterType::Questions, "查看所有问题");
        appendSection(tableDataSourceArr_, resultModel_->u.get(), TLSearchCellType::User, "用户",
            TLSearchFooterType::Users, "查看所有用户");
    }
    // The keyboard goes down once results are shown.
    if (auto bar = searchBar())
        bar->resignFirstResponder();
    resultTableView_->setHidden(false);
    resultTableView_->reloadData();
    // The not-found picture shows exactly when there are no sections, for example for a null
    // result or two empty lists. The table is shown in either case.
    notFondView()->setHidden(!tableDataSourceArr_.empty());
}

// Gives the keyword for a footer's full list: the field's text trimmed, or the last answered word
// if the field is blank. So text typed after a search, but not searched, is what the full list
// gets.
std::string TLSearchController::footerWord() const
{
    auto bar = searchBar();
    std::string word = bar ? NSString::trim(bar->text()) : std::string();
    return word.empty() ? resultWord_ : word;
}

// The search field --------------------------------------------------------------------------------

void TLSearchController::searchBarTextDidChange(kit::SearchBar&, const std::string& searchText)
{
    // Only emptying the field does anything here. It hides the table and the not-found picture,
    // uncovering the suggestion columns; any other edit leaves the results in place.
    if (!searchText.empty())
        return;
    resultTableView_->setHidden(true);
    notFondView()->setHidden(true);
}

void TLSearchController::searchBarSearchButtonClicked(kit::SearchBar& searchBar)
{
    // A blank or whitespace-only entry sends nothing; otherwise the trimmed word is searched.
    std::string word = NSString::trim(searchBar.text());
    if (!word.empty())
        searchContentWithWord(word);
}

void TLSearchController::searchBarTextDidBeginEditing(kit::SearchBar&)
{
    auto& root = *view();
    // A half-black layer over the whole view fades in from transparent. Tapping it ends editing,
    // which fades it out again.
    auto layer = std::make_shared<kit::Control>(root.bounds());
    layer->setBackgroundColor(kit::Color{0, 0, 0, 0.5});
    layer->setAlpha(0);
    layer->addTarget(kit::bindWeak(this, [](TLSearchController& self, kit::Control&) { self.bgTaped(); }),
        kit::ControlEvents::TouchUpInside);
    root.addSubview(layer);
    bgControl_ = layer;
    kit::View::animate(kFadeSeconds, [layer] { layer->setAlpha(1); });
}

void TLSearchController::searchBarTextDidEndEditing(kit::SearchBar&)
{
    auto layer = bgControl();
    // With no layer there is nothing to fade.
    if (!layer)
        return;
    // The layer is removed from the view only after its fade-out completes.
    kit::View::animate(
        kFadeSeconds, [layer] { layer->setAlpha(0); }, [layer](bool) { layer->removeFromSuperview(); });
}

void TLSearchController::bgTaped()
{
    // Tapping the dim layer does the same as tapping the screen: it resigns the field.
    scrollVIewTaped();
}

// The result table --------------------------------------------------------------------------------

TLSearchCellModel& TLSearchController::row(const kit::IndexPath& indexPath)
{
    // Looks a row up by section, then by row, with at() checking both indexes.
    return tableDataSourceArr_.at(indexPath.section).at(indexPath.row);
}

int TLSearchController::numberOfSections(kit::TableView&)
{
    return static_cast<int>(tableDataSourceArr_.size());
}

int TLSearchController::numberOfRowsInSection(kit::TableView&, int section)
{
    return static_cast<int>(tableDataSourceArr_.at(section).size());
}

std::shared_ptr<kit::TableViewCell> TLSearchController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath)
{
    // The row's kind picks the cell identifier. The casts rely on each identifier having been
    // registered with its own class in viewDidLoad.
    const auto& model = row(indexPath);
    switch (model.cellType) {
    case TLSearchCellType::Question: {
        auto cell = std::static_pointer_cast<TLSearchQuestionCell>(
            table.dequeueReusableCellWithIdentifier(kQuestionCell, indexPath));
        if (auto item = std::static_pointer_cast<TLSearchResultItemModel>(model.contentModel.lock()))
            cell->setItemModel(*item);
        return cell;
    }
    case TLSearchCellType::User: {
        auto cell =
            std::static_pointer_cast<TLSearchUserCell>(table.dequeueReusableCellWithIdentifier(kUserCell, indexPath));
        cell->setItemModel(std::static_pointer_cast<DDUser>(model.contentModel.lock()));
        return cell;
    }
    case TLSearchCellType::Header: {
        auto cell = std::static_pointer_cast<TLSearchHeaderCell>(
            table.dequeueReusableCellWithIdentifier(kHeaderCell, indexPath));
        cell->setTitle(model.content);
        return cell;
    }
    case TLSearchCellType::Footer: {
        auto cell = std::static_pointer_cast<TLSearchFooterCell>(
            table.dequeueReusableCellWithIdentifier(kFooterCell, indexPath));
        cell->setTitle(model.content);
        return cell;
    }
    }
    // Reached only for a cell type outside the four cases; an empty plain cell is returned.
    return std::make_shared<kit::TableViewCell>();
}

// Computes each row's height and stores it in the row's model. heightForRowAtIndexPath answers
// only that stored value, which stays 0 for a row not yet estimated.
double TLSearchController::estimatedHeightForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    auto& model = row(indexPath);
    switch (model.cellType) {
    case TLSearchCellType::Question: {
        auto item = std::static_pointer_cast<TLSearchResultItemModel>(model.contentModel.lock());
        // A question row is measured by laying out a question cell filled with its item.
        model.cellHeight =
            UITableView::zd_cellHeightWithReuseIdentifier(table, kQuestionCell, [&](kit::TableViewCell& cell) {
                if (item)
                    static_cast<TLSearchQuestionCell&>(cell).setItemModel(*item);
            });
        break;
    }
    case TLSearchCellType::User:
        // User rows all have the user cell's fixed height.
        model.cellHeight = TLSearchUserCell::kRowHeight;
        break;
    case TLSearchCellType::Header:
        // Unfilled: every header row has the same height whatever its title.
        model.cellHeight = UITableView::zd_cellHeightWithReuseIdentifier(table, kHeaderCell, nullptr);
        break;
    case TLSearchCellType::Footer:
        model.cellHeight = UITableView::zd_cellHeightWithReuseIdentifier(table, kFooterCell, nullptr);
        break;
    }
    return model.cellHeight;
}

double TLSearchController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath)
{
    return row(indexPath).cellHeight;
}

void TLSearchController::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    // The row is deselected with animation before a destination is chosen.
    table.deselectRowAtIndexPath(indexPath, true);
    const auto& model = row(indexPath);
    std::shared_ptr<kit::ViewController> next;
    switch (model.cellType) {
    case TLSearchCellType::Question:
        if (auto item = std::static_pointer_cast<TLSearchResultItemModel>(model.contentModel.lock()))
            next = DDQbController::initWithQid(item->id);
        break;
    case TLSearchCellType::User:
        if (auto user = std::static_pointer_cast<DDUser>(model.contentModel.lock()))
            next = DDFeatureScreens::userCardController(kit::Value(user->uid()));
        break;
    case TLSearchCellType::Footer:
        // A footer opens the full list for its kind, searched with footerWord(); a footer of type
        // None opens nothing.
        if (model.footerCellType == TLSearchFooterType::Questions)
            next = TLSearchQuestionController::initWithKeyword(footerWord());
        else if (model.footerCellType == TLSearchFooterType::Users)
            next = TLSearchUserController::initWithKeyword(footerWord());
        break;
    case TLSearchCellType::Header:
        break;
    }
    // Nothing is pushed for a header, for an item that has gone, or when there is no navigation
    // stack.
    if (auto stack = navigationController(); next && stack)
        stack->pushViewController(next, true);
}
