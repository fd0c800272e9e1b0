#pragma once

#include "platform/LineEditAccessible.h"

namespace quorvel::platform {

class GridInplaceEditor;

// The in-place editor of a StringGrid as a screen reader sees it: the editable text of
// the current cell, whose child it is while it is open. Edits a screen reader makes reach
// the cell as typed ones do.
class GridEditorAccessible : public LineEditAccessible {
public:
    explicit GridEditorAccessible(GridInplaceEditor* editor);

    // QAccessibleInterface
    QAccessibleInterface* parent() const override;
};

} // namespace quorvel::platform
