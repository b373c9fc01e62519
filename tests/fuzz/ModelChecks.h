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
    // A field kept out of the archive on purpose (the user's phone) comes back empty: what was archived
    // must come back whole, and a model once archived must come back equal.
    const kit::Value archived = model.archive();
    auto restored = TLModel::unarchive<M>(archived);
    requireOf(restored && restored->archive() == archived, "unarchive(archive(m)) loses what was archived");
    auto again = TLModel::unarchive<M>(restored->archive());
    requireOf(again && again->isEqual(*restored), "unarchive(archive(m)) differs from m");
    auto copied = model.copy();
    requireOf(copied && copied->isEqual(model), "the copy differs from the model");
    model.JSONDictionaryFromModel().dump();
}
