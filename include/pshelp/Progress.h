// Progress.h: how the engine shows progress during a long search. It talks to the presenter
// the host installed; with none installed it shows the system's own progress window on
// Windows (a small dialog owned by the host's main window) and nothing elsewhere.
//
//   class Bar : public pshelp::ProgressPresenter { ... };
//   Bar bar;
//   pshelp::SetProgressPresenter(&bar);
#pragma once

#include "pshelp/export.h"
#include "pshelp/types.h"

namespace pshelp {

class PSHELP_API ProgressPresenter {
public:
    virtual ~ProgressPresenter();
    // A window with a caption and a message, owned by the host's main window (owner may be
    // null). Shown until Destroy.
    virtual void Create(const String& caption, const String& message, void* owner) = 0;
    virtual void SetRange(int lower, int upper) = 0;
    virtual void SetPosition(int position) = 0;
    virtual void Destroy() = 0;
};

// Installs the presenter the engine uses from now on (null: none). Not owned.
PSHELP_API void SetProgressPresenter(ProgressPresenter* presenter);
// The installed presenter, or null.
PSHELP_API ProgressPresenter* GetProgressPresenter();

}  // namespace pshelp
