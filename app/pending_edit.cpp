// Committing the edit in progress before a command reads the program.
#include "app/main_frame.h"

#include "editor/value_text.h"

namespace {

// The focused time or length text of this window's trigger column, or null
// when the focus is elsewhere (or in a dialog of its own).
ValueText* FocusedValueText(const wxWindow* frame)
{
    auto* text = dynamic_cast<ValueText*>(wxWindow::FindFocus());
    return text && wxGetTopLevelParent(text) == frame ? text : nullptr;
}

}  // namespace

bool MainFrame::HasPendingEdit() const
{
    const ValueText* text = FocusedValueText(this);
    return text && text->HasPendingEdit();
}

bool MainFrame::CommitPendingEdit()
{
    ValueText* text = FocusedValueText(this);
    return !text || text->CommitPendingEdit();
}
