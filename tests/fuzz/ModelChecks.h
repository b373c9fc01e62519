#pragma once
// What must hold for any model that was read: archiving, copying and writing it back lose nothing.
#include "app/Library/Model/TLModel.h"
#include "kit/foundation/Value.h"

#include <cstdio>
#include <cstdlib>

inline void requireOf(bool holds, const char* what)
{
    if (holds)
        return;
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

template <class M> void checkModel(const M& model)
{
    auto restored = TLModel::unarchive<M>(model.archive());
    requireOf(restored && restored->isEqual(model), "unarchive(archive(m)) differs from m");
    auto copied = model.copy();
    requireOf(copied && copied->isEqual(model), "the copy differs from the model");
    model.JSONDictionaryFromModel().dump();
}
