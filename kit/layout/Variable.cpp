/*
 * Each constructor allocates fresh shared data, giving a distinct identity valued 0.
 */
#include "kit/layout/Variable.h"

namespace kit::layout {

Variable::Variable() : data_(std::make_shared<Data>())
{
}

Variable::Variable(std::string name) : data_(std::make_shared<Data>(Data{std::move(name), 0}))
{
}

} // namespace kit::layout
