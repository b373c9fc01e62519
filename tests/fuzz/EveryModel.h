/*
 * Gathers every model header and defines forEachModel. forEachModel takes a callable whose call
 * operator is a template with no arguments, such as a lambda written []<class M>() { ... }, and
 * calls it with each of 27 model types in a fixed order. The fuzz targets pass one such callable
 * to run the same mapping and archive checks on every model type. A model type is exercised only
 * if its header is included and it has a call in this list.
 */
#pragma once
// Every model the app reads from the service or keeps on the device, for the targets that try
// them all: forEachModel(f) calls f.template operator()<M>() once per model class.
#include "app/Library/Model/DDCrop.h"
#include "app/Library/Model/DDCropCategoryModel.h"
#include "app/Library/Model/DDUser.h"
#include "app/Library/Model/FRImageItemModel.h"
#include "app/Library/Model/TLAppInfoModel.h"
#include "app/Library/Model/TLHomeActivityModel.h"
#include "app/Library/Widget/DDAssetView.h"
#include "app/discovery/Promotion/DDHongBaoModel.h"
#include "app/discovery/Recipe/DDMyRecipeItemModel.h"
#include "app/discovery/Recipe/DDMyRecipeModel.h"
#include "app/discovery/Search/TLSearchResultModel.h"
#include "app/people/Message/TLMessageItemModel.h"
#include "app/people/Message/TLMessageModel.h"
#include "app/questions/Ask/TLAskContentModel.h"
#include "app/questions/Model/DDChatCellModel.h"
#include "app/questions/Model/DDChatExtModel.h"
#include "app/questions/Model/DDChatModel.h"
#include "app/questions/Model/DDHomeModel.h"
#include "app/questions/Model/DDMyAskModel.h"
#include "app/questions/Model/DDQReply.h"
#include "app/questions/Model/TLQBModel.h"
#include "app/questions/Model/TLQuestionModel.h"
#include "app/questions/Model/TLReplyModel.h"

// The keyword "template" is needed because f's type is dependent; without it the angle bracket
// would parse as less-than.
template <class F> void forEachModel(F&& f)
{
    f.template operator()<DDCrop>();
    f.template operator()<DDCropCategoryModel>();
    f.template operator()<DDUser>();
    f.template operator()<FRImageItemModel>();
    f.template operator()<TLAppInfoModel>();
    f.template operator()<TLHomeActivityModel>();
    f.template operator()<DDAssetObj>();
    f.template operator()<DDHongBaoModel>();
    f.template operator()<DDMyRecipeItemModel>();
    f.template operator()<DDMyRecipeModel>();
    f.template operator()<TLSearchResultItemModel>();
    f.template operator()<TLSearchResultSectionModel>();
    f.template operator()<TLSearchResultUserModel>();
    f.template operator()<TLSearchResultModel>();
    f.template operator()<TLSearchQuestionModel>();
    f.template operator()<TLMessageItemModel>();
    f.template operator()<TLMessageModel>();
    f.template operator()<TLAskContentModel>();
    f.template operator()<DDChatCellModel>();
    f.template operator()<DDChatExtModel>();
    f.template operator()<DDChatModel>();
    f.template operator()<DDHomeModel>();
    f.template operator()<DDMyAskModel>();
    f.template operator()<DDQReply>();
    f.template operator()<TLQBModel>();
    f.template operator()<TLQuestionModel>();
    f.template operator()<TLReplyModel>();
}
