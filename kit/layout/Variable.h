#pragma once
// A value the solver finds. Copies share one identity, so a view and the solver can both hold it.
#include <memory>
#include <string>

namespace kit::layout {

class Variable {
public:
    Variable();
    explicit Variable(std::string name);

    const std::string& name() const { return data_->name; }
    double value() const { return data_->value; }
    // Written by Solver::updateVariables.
    void setValue(double value) { data_->value = value; }

    // Identity, for maps: two copies of one variable answer the same key. (x == y builds a
    // constraint, so identity has its own names.)
    const void* key() const { return data_.get(); }
    bool sameAs(const Variable& other) const { return data_ == other.data_; }

private:
    struct Data {
        std::string name;
        double value = 0;
    };
    std::shared_ptr<Data> data_;
};

} // namespace kit::layout
