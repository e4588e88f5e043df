/*
 * Creates the curve list's view factory together with the manager and frees it when the manager
 * goes.
 */
#include "curves/forms/obj_cnt_manager.h"

#include "curves/forms/curve_list_view_factory.h"

namespace tav {

TObjCntManager* ObjCntManager = nullptr;

TObjCntManager::TObjCntManager()
    : curve_list_views_(std::make_unique<TCurveListViewFactory>()) {}

TObjCntManager::~TObjCntManager() = default;

}  // namespace tav
