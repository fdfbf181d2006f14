// Problem marks of the editor's controls, the same on every platform; what
// differs is how the accessibility layer hears of them.
#include "editor/control_description.h"

#include <vector>

#include <wx/app.h>
#include <wx/timer.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include "editor/control_description_platform.h"

namespace {

wxString MarkedToolTip(const wxString& text, const wxString& problem)
{
    if (problem.empty() || text.empty())
        return problem + text;
    return problem + "\n" + text;
}

// What TellChange gathers within one event, and the focused control whose
// description it replaced for a reader that hears no announcements.
class ChangeTeller {
public:
    // Made at the first telling, while the toolkit runs, and kept to the
    // end.
    static ChangeTeller& Get()
    {
        static ChangeTeller* teller = new ChangeTeller;
        return *teller;
    }

    void Tell(wxWindow* control, const wxString& text)
    {
        // A change often comes with a move of the focus (a text left with
        // Tab, a trigger deleted): a reader presents the newly focused
        // control first, reading its description, and would hear a new one
        // given before that twice. So the telling waits a little.
        // What a window that has gone had to tell goes with it.
        if (!m_from) {
            m_texts.clear();
            m_tellers.clear();
        }
        if (m_texts.empty())
            m_wait.StartOnce(kWaitMs);
        // A control tells its latest state only (the bytes after two edits).
        for (size_t i = 0; i < m_texts.size(); ++i) {
            if (m_tellers[i] == control) {
                m_texts.erase(m_texts.begin() + static_cast<std::ptrdiff_t>(i));
                m_tellers.erase(m_tellers.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        }
        m_texts.push_back(text);
        m_tellers.push_back(control);
        m_from = control;
    }

    // The focus is about to go to `target`: a reader that says the
    // target's description on arrival hears what is still to be told
    // there, after the target's own; given now, before the focus moves,
    // the new description is no change of the focused control.
    void TellBeforeFocusing(wxWindow* target)
    {
        if (!m_from) {
            m_texts.clear();
            m_tellers.clear();
        }
        if (m_texts.empty())
            return;
        m_wait.Stop();
        if (AnnouncementsHeard()) {
            Flush();
            return;
        }
        const wxString text = Joined();
        m_texts.clear();
        m_tellers.clear();
        if (target == wxWindow::FindFocus()) {
            DescribeAs(target, text);
            return;
        }
        const wxString own = target == m_described ? m_usual : AccessibleDescription(target);
        DescribeAs(target, own.empty() ? text : own + (own.EndsWith(".") ? " " : ". ") + text);
        m_usual = own;
    }

    // The control is losing the focus and is still the reader's point of
    // focus: a new description now is heard before the focus moves on, and
    // its own comes back once the focus has moved (unheard).
    void TellLeaving(wxWindow* control, const wxString& text)
    {
        if (AnnouncementsHeard()) {
            Announce(control, text);
            return;
        }
        DescribeAs(control, text);
        m_giveBack.StartOnce(kWaitMs);
    }

    // A description the control is given while it holds a told change is
    // the one it gets back.
    void Describe(wxWindow* control, const wxString& description)
    {
        if (control == m_described)
            m_usual = description;
        else
            SetAccessibleDescription(control, description);
    }

private:
    static constexpr int kWaitMs = 300;

    ChangeTeller()
    {
        m_wait.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Flush(); });
        m_giveBack.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { OnGiveBack(); });
    }

    wxString Joined() const
    {
        wxString text;
        for (const wxString& one : m_texts)
            text += (text.empty() ? "" : " ") + one + (one.EndsWith(".") ? "" : ".");
        return text;
    }

    void Flush()
    {
        const wxString text = Joined();
        m_texts.clear();
        m_tellers.clear();
        if (!m_from)
            return;
        if (AnnouncementsHeard()) {
            Announce(m_from.get(), text);
            return;
        }
        if (wxWindow* focused = wxWindow::FindFocus())
            DescribeAs(focused, text);
    }

    void DescribeAs(wxWindow* control, const wxString& text)
    {
        if (control != m_described) {
            GiveBack();
            m_described = control;
            m_usual = AccessibleDescription(control);
            control->Bind(wxEVT_KILL_FOCUS, &ChangeTeller::OnKillFocus, this);
            control->Bind(wxEVT_DESTROY, &ChangeTeller::OnDestroy, this);
        }
        SetAccessibleDescription(control, text);
    }

    // The described control gets its own description back once it has lost
    // the focus: a reader speaks no change of a control that is not
    // focused.
    // (A reader handles the events in turn, later: the description comes
    // back a while after the focus has left, when the reader is sure to
    // have followed the focus.)
    void OnKillFocus(wxFocusEvent& event)
    {
        event.Skip();
        m_giveBack.StartOnce(kWaitMs);
    }

    void OnGiveBack()
    {
        if (m_described != nullptr && wxWindow::FindFocus() != m_described)
            GiveBack();
    }

    void OnDestroy(wxWindowDestroyEvent& event)
    {
        event.Skip();
        if (event.GetWindow() == m_described)
            Forget();
    }

    void GiveBack()
    {
        if (m_described == nullptr)
            return;
        SetAccessibleDescription(m_described, m_usual);
        Forget();
    }

    void Forget()
    {
        if (m_described == nullptr)
            return;
        m_described->Unbind(wxEVT_KILL_FOCUS, &ChangeTeller::OnKillFocus, this);
        m_described->Unbind(wxEVT_DESTROY, &ChangeTeller::OnDestroy, this);
        m_described = nullptr;
    }

    wxTimer m_wait;
    wxTimer m_giveBack;
    std::vector<wxString> m_texts;
    // Who told each (compared only, never used).
    std::vector<const wxWindow*> m_tellers;
    // A control told from may go before the telling.
    wxWeakRef<wxWindow> m_from;
    wxWindow* m_described = nullptr;
    wxString m_usual;
};

}  // namespace

void TellChange(wxWindow* control, const wxString& text)
{
    ChangeTeller::Get().Tell(control, text);
}

void TellChangesBeforeFocusing(wxWindow* target)
{
    ChangeTeller::Get().TellBeforeFocusing(target);
}

void TellChangeAsFocusLeaves(wxWindow* control, const wxString& text)
{
    ChangeTeller::Get().TellLeaving(control, text);
}

void DescribeWindow(wxWindow* window, const wxString& text)
{
    SetAccessibleDescription(window, text);
}

void ShowProblem(wxWindow* control, const wxString& text, const wxString& problem)
{
    const wxString toolTip = MarkedToolTip(text, problem);
    if (control->GetToolTipText() == toolTip)
        return;
    control->SetToolTip(toolTip);
    control->SetForegroundColour(problem.empty() ? wxNullColour : ErrorColour(control));
    control->Refresh();
    ChangeTeller::Get().Describe(control, problem.empty() ? text : problem);
    SetAccessibleInvalid(control, !problem.empty());
}
