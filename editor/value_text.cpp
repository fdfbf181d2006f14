// The text in which a time value is typed, and texts wide enough for the
// values they hold.
#include "editor/value_text.h"

#include <algorithm>
#include <utility>

#include <wx/msgdlg.h>

#include "editor/control_description.h"
#include "timevalue/time_base.h"

const char kLongestStartTimeText[] = "12:59:59 pm";
const char kLongestLengthText[] = "49d 17:02:47.295";

namespace {

// Makes the text control at least wide enough to show `text` whole, without
// scrolling, and high enough for its characters. Measured in the control's
// own font, so it holds at any text size.
void WidenToShow(wxTextCtrl* control, const wxString& text)
{
    // The text cursor after the last character takes a pixel of its own; the
    // control scrolls the text by that much when it has no room for it.
    constexpr int kCursorWidth = 2;
    // The frame around the text (border and padding) is the same for every
    // text control, and measuring it makes the toolkit lay a text out, which
    // added up when a long program was opened: it is measured once.
    static const int frameWidth = control->GetSizeFromText(wxString()).x;
    const int width = control->GetTextExtent(text).x + frameWidth + kCursorWidth;
    // The toolkit's own height for a text leaves less room the larger the
    // text is, and cuts the characters off at the top and bottom; a line of
    // text needs its height and the control's frame around it (border and
    // padding: 10 pixels in common themes, as at the default text size).
    constexpr int kFrameHeight = 10;
    const int height = control->GetCharHeight() + kFrameHeight;
    const wxSize minimum = control->GetMinSize();
    control->SetMinSize(wxSize(std::max(width, minimum.x), std::max(height, minimum.y)));
}

}  // namespace

ValueText::ValueText(wxWindow* parent, Time_Base& value, const ValueTextKind& kind,
                     std::function<void()> accepted)
    : wxTextCtrl(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                 wxTE_PROCESS_ENTER),
      m_value(value),
      m_kind(kind),
      m_accepted(std::move(accepted))
{
    DescribeControl(this, m_kind.description);
    WidenToShow(this, m_kind.longest);
    Connect(wxEVT_TEXT_ENTER, wxCommandEventHandler(ValueText::OnEnter));
}

ValueText::~ValueText()
{
    Disconnect(wxEVT_TEXT_ENTER, wxCommandEventHandler(ValueText::OnEnter));
}

void ValueText::OnEnter(wxCommandEvent& event)
{
    // Enter reads the text as leaving it would, and the focus stays. Passed
    // on once read, it still presses a dialog's default button.
    if (CommitPendingEdit())
        event.Skip();
}

void ValueText::ShowValue()
{
    const wxString shown = wxString::FromUTF8(m_value.Format());
    // Unchanged texts are left alone: a program shown again after Undo
    // touches only what differs.
    if (GetValue() != shown)
        ChangeValue(shown);
    ShowProblem(this, m_kind.description, wxString::FromUTF8(m_kind.problem(m_value.Get())));
}

bool ValueText::HasPendingEdit() const
{
    return GetValue() != wxString::FromUTF8(m_value.Format());
}

bool ValueText::Commit()
{
    if (m_committing)
        return true;
    m_committing = true;
    const std::string problemBefore = m_kind.problem(m_value.Get());
    const bool accepted = m_value.Parse(GetValue().utf8_str());
    if (accepted) {
        m_accepted();
    } else {
        wxMessageDialog box(GetParent(), m_kind.invalidMessage,
                            wxString("Tavlin - ") + m_kind.invalidMessage, wxOK | wxICON_ERROR);
        box.SetExtendedMessage(m_kind.invalidExamples);
        box.ShowModal();
    }
    // The mark appears or goes as the focus leaves, where a screen reader
    // does not look: it says so.
    const std::string problem = m_kind.problem(m_value.Get());
    if (accepted && problem != problemBefore)
        TellChangeAsFocusLeaves(
            this, problem.empty() ? wxString("Mark gone.") : wxString::FromUTF8(problem));
    ShowValue();
    if (!accepted)
        TakeFocusBack();
    m_committing = false;
    return accepted;
}

bool ValueText::CommitPendingEdit()
{
    return !HasPendingEdit() || Commit();
}

void ValueText::TakeFocusBack()
{
    // Within a focus loss the toolkit is still moving the focus to where the
    // user sent it; the text takes it back after that.
    CallAfter([this] {
        SetFocus();
        SelectAll();
    });
}
