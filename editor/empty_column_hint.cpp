// The hint of an empty trigger column.
#include "editor/empty_column_hint.h"

#include <algorithm>

#include <wx/event.h>
#include <wx/stattext.h>
#include <wx/window.h>

const char kEmptyColumnHint[] = "Insert > Clock Trigger (Ctrl+T) adds the first trigger.";
const char kEmptyColumnHintName[] = "emptyColumnHint";

namespace {

// Margin between the hint and the column's edges.
constexpr int kMargin = 10;

bool HoldsOthers(const wxWindow* column, const wxWindow* hint)
{
    for (const wxWindow* child : column->GetChildren())
        if (child != hint && child->IsShown())
            return true;
    return false;
}

// Wrapped to the column's width, at its top.
void Place(wxWindow* column, wxStaticText* hint)
{
    const int width = std::max(column->GetClientSize().x - 2 * kMargin, 1);
    hint->SetLabel(kEmptyColumnHint);
    hint->Wrap(width);
    hint->SetSize(kMargin, kMargin, width, hint->GetBestSize().y);
}

}  // namespace

void ShowHintWhileEmpty(wxWindow* column)
{
    auto* hint = new wxStaticText(column, wxID_ANY, kEmptyColumnHint, wxDefaultPosition,
                                  wxDefaultSize, wxALIGN_CENTRE | wxST_NO_AUTORESIZE,
                                  kEmptyColumnHintName);
    Place(column, hint);
    column->Bind(wxEVT_SIZE, [column, hint](wxSizeEvent& event) {
        event.Skip();
        if (hint->IsShown())
            Place(column, hint);
    });
    // Panels come and go through many paths (a file, Undo, a click on a
    // panel's delete button, which hides it first and destroys it later);
    // the column's children say at once whether any is left.
    column->Bind(wxEVT_IDLE, [column, hint](wxIdleEvent& event) {
        event.Skip();
        const bool empty = !HoldsOthers(column, hint);
        if (empty != hint->IsShown()) {
            hint->Show(empty);
            if (empty)
                Place(column, hint);
        }
    });
}
