// progress.cpp: the presenter a host installs for progress windows.
#include "pshelp/Progress.h"

namespace pshelp {

namespace {
ProgressPresenter* g_Presenter = nullptr;
}  // namespace

ProgressPresenter::~ProgressPresenter() = default;

void SetProgressPresenter(ProgressPresenter* presenter) { g_Presenter = presenter; }

ProgressPresenter* GetProgressPresenter() { return g_Presenter; }

}  // namespace pshelp
