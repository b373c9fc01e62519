#pragma once
// What tables and collections share: a scroll view whose data source says what is there and whose
// delegate (also the scroll view's) hears what happens, both held weakly; the cells that show, kept
// by index path, and the reuse queue of the others (ReusableView.h); the views over the sections
// that show; one selected path at most, and the path a finger is down on, highlighted.
//
// A tap on a cell selects it and tells the delegate, also when it was selected already; another
// selected path is deselected first and the delegate told. Selecting by code tells no one.
//
// Subclasses say where paths are and ask their data source and delegate by their own names;
// the member definitions are in detail/ListViewImpl.h, instantiated by TableView and CollectionView.
#include "kit/foundation/BindWeak.h"
#include "kit/ui/lists/IndexPath.h"
#include "kit/ui/lists/ReusableView.h"
#include "kit/ui/lists/ScrollView.h"
#include "kit/ui/lists/detail/SectionViews.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kit {

struct ListUpdate;

// What every list's data source answers alike; the rest each list asks by its own names.
template <class List> class ListDataSource {
public:
    virtual ~ListDataSource() = default;
    virtual int numberOfSections(List&) { return 1; }
};

// A delegate held for one call, or the default answers when there is none: the list holds its
// delegate weakly, and one whose last owner lets go during a call must live until the call returns.
template <class Delegate> class HeldDelegate {
public:
    HeldDelegate(std::shared_ptr<Delegate> held, Delegate& fallback)
        : held_(std::move(held)), delegate_(held_ ? held_.get() : &fallback)
    {
    }

    Delegate* operator->() const { return delegate_; }
    Delegate& operator*() const { return *delegate_; }

private:
    std::shared_ptr<Delegate> held_;
    Delegate* delegate_;
};

template <class Cell, class DataSource, class Delegate> class ListView : public ScrollView {
public:
    using CellFactory = std::function<std::shared_ptr<Cell>()>;

    ~ListView() override;

    void setDataSource(std::weak_ptr<DataSource> dataSource) { dataSource_ = std::move(dataSource); }
    std::shared_ptr<DataSource> dataSource() const { return dataSource_.lock(); }
    // Also the scroll view's delegate.
    void setDelegate(std::weak_ptr<Delegate> delegate);
    std::shared_ptr<Delegate> delegate() const { return delegate_.lock(); }
    // A screen as its own list's data source and delegate: `setDataSourceAndDelegate(*this)`. The
    // screen must be held by a shared_ptr already (shared_from_this); while none holds it, the list
    // has neither.
    template <class Owner> void setDataSourceAndDelegate(Owner& owner)
    {
        std::weak_ptr<Owner> held = kit::weakFrom(&owner);
        setDataSource(held);
        setDelegate(held);
    }

    // The factory makes a cell whenever none of the identifier waits for reuse.
    void registerClass(CellFactory factory, const std::string& reuseIdentifier);

    // Only for cells that show now.
    std::optional<IndexPath> indexPathForCell(const Cell& cell) const;
    // In order of their index paths.
    std::vector<std::shared_ptr<Cell>> visibleCells() const;
    // The view over a section while it shows.
    std::shared_ptr<View> headerViewForSection(int section) const { return headers_.at(section); }

    bool allowsSelection() const { return allowsSelection_; }
    // Switching it off drops the selection.
    void setAllowsSelection(bool allows);

    void layoutSubviews() override;
    void touchesBegan(const Touches& touches) override;
    void touchesMoved(const Touches& touches) override;
    void touchesEnded(const Touches& touches) override;
    void touchesCancelled(const Touches& touches) override;

protected:
    ListView(const Rect& frame, const char* kind);

    void didScroll() override;

    // Where things are ------------------------------------------------------------------------------
    virtual bool contains(const IndexPath& path) const = 0;
    virtual std::optional<IndexPath> pathAt(Point point) const = 0;
    virtual Rect frameOf(const IndexPath& path) const = 0;
    // Gives every path that shows its cell, and everything else that shows with them.
    virtual void layoutVisibleContent() = 0;

    // The data source's and delegate's own names ------------------------------------------------------
    virtual std::shared_ptr<Cell> askCell(DataSource& source, const IndexPath& path) = 0;
    virtual void tellWillDisplay(Delegate& delegate, Cell& cell, const IndexPath& path) = 0;
    virtual void tellSelected(Delegate& delegate, const IndexPath& path) = 0;
    virtual void tellDeselected(Delegate& delegate, const IndexPath& path) = 0;

    HeldDelegate<Delegate> delegateOrDefault() const;

    // Cells -------------------------------------------------------------------------------------------
    // A waiting cell of the identifier, else a new one from its factory, else none.
    std::shared_ptr<Cell> dequeue(const std::string& reuseIdentifier);
    // The same, sized as the path; a logged error and none for an identifier never registered.
    std::shared_ptr<Cell> dequeue(const std::string& reuseIdentifier, const IndexPath& path);
    // Sends a cell that went out of view to the reuse queue.
    virtual void enqueue(const std::shared_ptr<Cell>& cell);
    std::shared_ptr<Cell> shownCell(const IndexPath& path) const;
    std::vector<IndexPath> shownPaths() const;
    // Gives each of `paths` its cell at its frame; the cells of other paths go to the reuse queue.
    void showCells(const std::vector<IndexPath>& paths);
    // Before everything is asked again: every cell and section view goes, selection and touch too.
    void dropAll();
    // After rows were deleted and inserted: shown cells and the selection move to their new paths,
    // the cells of deleted rows go to the reuse queue.
    void moveAll(const ListUpdate& change);
    // Runs layoutVisibleContent unless it runs already (a cell's data source may cause a layout).
    void layoutOnce();

    // Selection ---------------------------------------------------------------------------------------
    const std::optional<IndexPath>& selection() const { return selected_; }
    void select(const IndexPath& path, bool animated);
    void deselect(const IndexPath& path, bool animated);
    // The finger is no longer on a path; its highlight stays as it is.
    void forgetTouch() { touched_.reset(); }

    SectionViews headers_;

private:
    std::shared_ptr<Cell> cellFor(const IndexPath& path);
    void highlight(const IndexPath& path, bool on);
    void selectByTouch(const IndexPath& path);

    const char* kind_; // for log lines: "table", "collection"
    std::weak_ptr<DataSource> dataSource_;
    std::weak_ptr<Delegate> delegate_;
    ReuseQueue reuseQueue_;
    std::map<IndexPath, std::shared_ptr<Cell>> visible_;
    bool allowsSelection_ = true;
    std::optional<IndexPath> selected_;
    std::optional<IndexPath> touched_;
    bool laying_ = false;
};

} // namespace kit
