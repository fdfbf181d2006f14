// The hint of an empty trigger column.
#include "editor/empty_column_hint.h"

#include <algorithm>
#include <memory>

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

// The hint while the column is empty, and none otherwise: a hidden child of
// a scrolled window is moved as it scrolls, which GTK refuses for a widget
// that is not shown.
class Hint {
public:
    explicit Hint(wxWindow* column) : m_column(column) {}

    void Follow()
    {
        const bool empty = !HoldsOthers(m_column, m_hint);
        if (empty && m_hint == nullptr) {
            m_hint = new wxStaticText(m_column, wxID_ANY, kEmptyColumnHint, wxDefaultPosition,
                                      wxDefaultSize, wxALIGN_CENTRE | wxST_NO_AUTORESIZE,
                                      kEmptyColumnHintName);
            Place(m_column, m_hint);
        } else if (!empty && m_hint != nullptr) {
            m_hint->Destroy();
            m_hint = nullptr;
        }
    }

    void OnColumnSize()
    {
        if (m_hint != nullptr)
            Place(m_column, m_hint);
    }

private:
    wxWindow* m_column;
    wxStaticText* m_hint = nullptr;
};

}  // namespace

void ShowHintWhileEmpty(wxWindow* column)
{
    auto hint = std::make_shared<Hint>(column);
    hint->Follow();
    // Bound to the column itself, the handlers and the hint go with it.
    column->Bind(wxEVT_SIZE, [hint](wxSizeEvent& event) {
        event.Skip();
        hint->OnColumnSize();
    });
    // Panels come and go through many paths (a file, Undo, a click on a
    // panel's delete button, which hides it first and destroys it later);
    // the column's children say at once whether any is left.
    column->Bind(wxEVT_IDLE, [hint](wxIdleEvent& event) {
        event.Skip();
        hint->Follow();
    });
}
