#pragma once
// One solver over the views under a host view (internal to kit/ui). In a tree the host is the
// root and holds its frame; for a fitting size the host's width is given and its height pulled
// towards zero. The engine rebuilds after views or constraints came or went, and otherwise
// carries changed constants, frames and intrinsic sizes into the kept solver incrementally.
#include "kit/graphics/Geometry.h"
#include "kit/layout/Solver.h"
#include "kit/ui/constraints/LayoutAnchor.h"

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace kit {

class View;
class LayoutConstraint;

class LayoutEngine {
public:
    enum class Mode { Tree, Fitting };

    LayoutEngine(View& host, Mode mode) : host_(&host), mode_(mode) {}
    ~LayoutEngine();
    LayoutEngine(const LayoutEngine&) = delete;
    LayoutEngine& operator=(const LayoutEngine&) = delete;

    void setNeedsRebuild() { needsRebuild_ = true; }
    void setNeedsSolve() { needsSolve_ = true; }
    // A constraint activated or deactivated under the host: carried into the kept solver at next use.
    void constraintAdded(const std::shared_ptr<LayoutConstraint>& constraint);
    void constraintRemoved(const LayoutConstraint& constraint);
    void intrinsicContentSizeChanged(const View& view);
    // Whether the solver holds a view of the subtree.
    bool holdsAnyOf(const View& subtree) const;

    // Tree: solves when something changed and sets the frames.
    void layout();
    // Fitting: the host's smallest size at the width.
    Size fittingSize(double width);

private:
    enum class Follows { Unknown, Yes, No };
    struct Member {
        View* view;
        int super;
        bool fixed;
        bool translates;
        layout::Variable left, top, width, height;
        std::optional<layout::Constraint> frame[4];
        double frameValue[4] = {0, 0, 0, 0};
        double intrinsic[2] = {-1, -1};
        float hugging[2] = {0, 0};
        float resistance[2] = {0, 0};
        std::optional<layout::Constraint> hug[2], resist[2];
        bool intrinsicStale = false;
        Follows follows = Follows::Unknown;
        double measuredWidth = -1;
        double measuredHeight = -1;
        bool floored[2] = {false, false};
    };
    struct Entry {
        std::shared_ptr<LayoutConstraint> constraint;
        std::optional<layout::Constraint> solved;
        double constant;
        float priority;
    };

    void rebuild();
    void collect(View& view);
    void include(const std::shared_ptr<LayoutConstraint>& constraint);
    int memberFor(View& view);
    layout::Expression anchorExpression(View& view, LayoutAttribute attribute, View* container);
    void frameValues(const Member& member, double values[4]) const;
    bool refreshFrame(int at);
    void refreshIntrinsic(int at, double laidOutWidth = -1);
    void setIntrinsic(int at, int axis, double value);
    void takeChanges();
    bool sync();
    void solve();
    bool adjustHeights();
    bool floorNegativeSizes();
    void apply();
    std::optional<layout::Constraint> add(layout::Constraint constraint);
    void setConstant(const std::optional<layout::Constraint>& constraint, double constant);
    void remove(std::optional<layout::Constraint>& constraint);

    View* host_;
    Mode mode_;
    bool needsRebuild_ = true;
    bool needsSolve_ = true;
    bool busy_ = false;
    double target_ = 0;
    double targetValue_ = 0;
    std::optional<layout::Constraint> targetWidth_;
    std::unique_ptr<layout::Solver> solver_;
    std::vector<Member> members_;
    std::unordered_map<const View*, int> index_;
    std::vector<Entry> entries_;
    std::vector<std::shared_ptr<LayoutConstraint>> added_;
    std::vector<const LayoutConstraint*> removed_;
};

} // namespace kit
