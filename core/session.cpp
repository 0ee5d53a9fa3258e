/*
 * Clears what one run leaves in the process; a recovery copy still owned stays on disk as left
 * work.
 */
#include "core/session.h"

#include "core/activity.h"
#include "core/modified.h"
#include "core/recovery.h"
#include "core/undo_history.h"
#include "model/model.h"
#include "platform/page.h"

namespace core {

void resetSession() {
    model::resetModel();
    platform::resetPage();
    clearHistory();
    resetModified();
    resetRecovery();
    resetActivity();
}

}  // namespace core
