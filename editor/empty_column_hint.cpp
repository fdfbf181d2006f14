// The hint of an empty trigger column.
#include "editor/empty_column_hint.h"

#include <algorithm>
#include <memory>

#include <wx/button.h>
#include <wx/event.h>
#include <wx/stattext.h>
#include <wx/window.h>

#include "editor/control_description.h"
#include "editor/control_description_platform.h"

const char kEmptyColumnHint[] = "Insert > Clock Trigger (Ctrl+T) adds the first trigger.";
const char kEmptyColumnHintName[] = "emptyColumnHint";
const char kInsertFirstTriggerLabel[] = "Insert Clock Trigger";
const char kInsertFirstTriggerName[] = "insertFirstTrigger";
const int kInsertFirstTriggerId = wxID_HIGHEST + 1;

namespace {

// Margin between the hint and the column's edges, and above the button.
constexpr int kMargin = 10;

wxDEFINE_EVENT(kFocusHintEvent, wxCommandEvent);

bool HoldsOthers(const wxWindow* column, const wxWindow* hint, const wxWindow* button)
{
    for (const wxWindow* child : column->GetChildren())
        if (child != hint && child != button && child->IsShown())
            return true;
    return false;
}

// The hint wrapped to the column's width, at its top, the button centred
// under it.
void Place(wxWindow* column, wxStaticText* hint, wxButton* button)
{
    const int margin = column->FromDIP(kMargin);
    const int width = std::max(column->GetClientSize().x - 2 * margin, 1);
    hint->SetLabel(kEmptyColumnHint);
    hint->Wrap(width);
    // The best size was measured before the line breaks went in, one line
    // high.
    hint->InvalidateBestSize();
    const int hintHeight = hint->GetBestSize().y;
    hint->SetSize(margin, margin, width, hintHeight);
    const wxSize buttonSize = button->GetBestSize();
    button->SetSize(std::max(margin, (column->GetClientSize().x - buttonSize.x) / 2),
                    2 * margin + hintHeight, buttonSize.x, buttonSize.y);
}

// The hint while the column is empty, and none otherwise: a hidden child of
// a scrolled window is moved as it scrolls, which GTK refuses for a widget
// that is not shown.
class Hint {
public:
    explicit Hint(wxWindow* column) : m_column(column) {}

    void Follow()
    {
        const bool empty = !HoldsOthers(m_column, m_hint, m_button);
        if (empty && m_hint == nullptr) {
            m_hint = new wxStaticText(m_column, wxID_ANY, kEmptyColumnHint, wxDefaultPosition,
                                      wxDefaultSize, wxALIGN_CENTRE | wxST_NO_AUTORESIZE,
                                      kEmptyColumnHintName);
            m_button = new wxButton(m_column, kInsertFirstTriggerId, kInsertFirstTriggerLabel,
                                    wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                                    kInsertFirstTriggerName);
            // The button is named by its own label and heard with the hint.
            KeepFromLabelling(m_hint);
            SetAccessibleDescription(m_button, kEmptyColumnHint);
            Place(m_column, m_hint, m_button);
            // The focus was in a panel that went (undone, say): it comes here
            // rather than nowhere.
            const wxWindow* focused = wxWindow::FindFocus();
            if (focused == nullptr || !focused->IsShownOnScreen()) {
                TellChangesBeforeFocusing(m_button);
                m_button->SetFocus();
            }
        } else if (!empty && m_hint != nullptr) {
            m_hint->Destroy();
            m_hint = nullptr;
            m_button->Destroy();
            m_button = nullptr;
        }
    }

    void Focus()
    {
        Follow();
        if (m_button != nullptr) {
            TellChangesBeforeFocusing(m_button);
            m_button->SetFocus();
        }
    }

    void OnColumnSize()
    {
        if (m_hint != nullptr)
            Place(m_column, m_hint, m_button);
    }

private:
    wxWindow* m_column;
    wxStaticText* m_hint = nullptr;
    wxButton* m_button = nullptr;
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
    column->Bind(kFocusHintEvent, [hint](wxCommandEvent&) { hint->Focus(); });
}

void FocusEmptyColumnHint(wxWindow* column)
{
    wxCommandEvent focus(kFocusHintEvent);
    column->ProcessWindowEvent(focus);
}
