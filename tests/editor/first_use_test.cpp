// What tells a first-time user what to do: the hint of the empty trigger
// column, and the examples in the boxes that refuse a time or a length.
#include <ostream>
#include <string>
#include <vector>

#include <gtk/gtk.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/dcscreen.h>
#include <wx/timer.h>
#include <wx/msgdlg.h>
#include <wx/scrolwin.h>
#include <wx/stattext.h>
#include <wx/testing.h>

#include "editor/interval.h"
#include "editor/trigger_rtc.h"
#include "tests/support/gui_test.h"

namespace {

const char kHint[] = "Insert > Clock Trigger (Ctrl+T) adds the first trigger.";

// Whole: all its words, each line as drawn within the hint, the hint
// within the column.
void ExpectHintWhole(wxStaticText& hint)
{
    wxString shown = hint.GetLabel();
    shown.Replace("\n", " ");
    EXPECT_EQ(shown, kHint);
    const wxRect column(hint.GetParent()->GetClientSize());
    EXPECT_TRUE(column.Contains(hint.GetRect()));
    const wxSize drawn = DrawnTextSize(&hint);
    EXPECT_GE(hint.GetSize().y, drawn.y) << "lines cut at the hint's foot";
    EXPECT_GE(hint.GetSize().x, drawn.x) << "lines cut at the hint's sides";
}

class FirstUseTest : public MainFrameTest {
protected:
    wxStaticText* Hint() const
    {
        return dynamic_cast<wxStaticText*>(
            wxWindow::FindWindowByName("emptyColumnHint", frame->m_triggerColumn));
    }

    wxWindow* HintButton() const
    {
        return wxWindow::FindWindowByName("insertFirstTrigger", frame->m_triggerColumn);
    }

    bool HintShown() const
    {
        wxStaticText* hint = Hint();
        return hint != nullptr && hint->IsShownOnScreen();
    }

    void TypeAndLeave(wxTextCtrl* text, const wxString& typed)
    {
        MoveFocusTo(text);
        text->ChangeValue(typed);
        MoveFocusTo(frame->m_programButton);
    }
};

TEST_F(FirstUseTest, TheEmptyColumnSaysHowToAddTheFirstTriggerUntilOneIsThere)
{
    ASSERT_TRUE(WaitFor([&] { return HintShown(); }));
    ExpectHintWhole(*Hint());
    // The window opens with the focus on the button, which screen readers
    // hear with the hint.
    EXPECT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == HintButton(); }))
        << "focus on " << (wxWindow::FindFocus() ? wxWindow::FindFocus()->GetName() : "nothing");
    ASSERT_NE(HintButton(), nullptr);
    EXPECT_EQ(HintButton()->GetLabel(), "Insert Clock Trigger");

    // Its click is the Insert command.
    wxTEST_DIALOG(Click(HintButton()),
                  ExpectDialog<wxDialog>([](wxDialog& dialog) {
                      EXPECT_EQ(dialog.GetTitle(), "Tavlin - Insert Trigger");
                      return wxID_OK;
                  }));
    ASSERT_EQ(frame->m_triggers.size(), 1u);
    EXPECT_TRUE(WaitFor([&] { return !HintShown(); })) << "the hint stays beside a trigger";
    EXPECT_EQ(HintButton(), nullptr);

    // The last trigger's own delete button brings it back, and the focus
    // goes to its button rather than nowhere.
    MoveFocusTo(frame->m_triggers.front()->m_deleteButton);
    Click(frame->m_triggers.front()->m_deleteButton);
    EXPECT_TRUE(WaitFor([&] { return HintShown(); })) << "no hint once the last trigger is gone";
    EXPECT_TRUE(WaitFor([&] { return HintButton() && HintButton()->HasFocus(); }))
        << "focus on " << (wxWindow::FindFocus() ? wxWindow::FindFocus()->GetName() : "nothing");

    frame->Compose({{0, 0xFE, {}}, {3'600'000, 0xFE, {}}});
    EXPECT_TRUE(WaitFor([&] { return !HintShown(); })) << "the hint stays beside a program";
}

// Wrapped whole at any width of the window.
TEST_F(FirstUseTest, TheHintIsWrappedWholeAtEveryWidth)
{
    ASSERT_TRUE(WaitFor([&] { return HintShown(); }));
    for (int width : {200, 250, 600, 315}) {
        const int before = frame->m_triggerColumn->GetClientSize().x;
        frame->SetClientSize(width, frame->GetClientSize().y);
        WaitFor([&] { return frame->m_triggerColumn->GetClientSize().x != before; });
        // GTK lays the label out anew at its next frame.
        WaitFor([&] {
            return Hint()->GetSize().y >= DrawnTextSize(Hint()).y &&
                   Hint()->GetSize().x >= DrawnTextSize(Hint()).x;
        });
        SCOPED_TRACE(testing::Message() << "column " << frame->m_triggerColumn->GetClientSize().x
                                        << " px wide");
        ExpectHintWhole(*Hint());
    }
}

// The box with these texts, shown for real: it is wide enough for its
// caption in bold at the dialog's text size (window managers write titles
// no larger), beside room for three title-bar buttons, so that its title is
// not cut. Without its second text "Invalid interval" opens 168 pixels wide
// under openbox, and the title reads "Tavl...ime".
void ExpectCaptionWhole(const wxString& message, const wxString& examples)
{
    const wxString caption = "Tavlin - " + message;
    wxMessageDialog box(nullptr, message, caption, wxOK | wxICON_ERROR);
    box.SetExtendedMessage(examples);
    RealModalLoop real(box);
    int width = 0;
    wxTimer measure;
    measure.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        GtkWidget* window = box.GetHandle();
        if (window == nullptr || !gtk_widget_get_mapped(window))
            return;
        width = gtk_widget_get_allocated_width(window);
        gtk_dialog_response(GTK_DIALOG(window), GTK_RESPONSE_OK);
    });
    measure.Start(50);
    box.ShowModal();
    measure.Stop();
    wxScreenDC dc;
    dc.SetFont(wxNORMAL_FONT->Bold());
    const int captionWidth = dc.GetTextExtent(caption).x;
    EXPECT_GE(width, captionWidth + 3 * 24) << "caption " << captionWidth << " px";
}

struct Example {
    const char* typed;
    const char* shown;
};

struct RefusalCase {
    const char* what;
    const char* typed;
    const char* message;
    const char* examples;
    std::vector<Example> taken;
};

std::ostream& operator<<(std::ostream& out, const RefusalCase& c)
{
    return out << c.what;
}

class RefusalExamplesTest : public FirstUseTest, public testing::WithParamInterface<RefusalCase> {
protected:
    wxTextCtrl* Text() const
    {
        TriggerRTC* trigger = frame->m_triggers.front();
        if (std::string(GetParam().what) == "time")
            return trigger->m_timeText;
        return trigger->m_intervals.front()->m_durationText;
    }
};

// The refusal keeps its text and caption word for word, and says in its
// second text what the text takes; each example it gives is taken.
TEST_P(RefusalExamplesTest, TheRefusalGivesExamplesThatAreTaken)
{
    const RefusalCase& c = GetParam();
    frame->Compose({{0, 0xFE, {{true, 60'000}}}});
    wxString examples;
    MoveFocusTo(Text());
    Text()->ChangeValue(c.typed);
    // The refused time takes the focus back to its trigger.
    wxTEST_DIALOG(frame->m_programButton->SetFocus(); Yield(),
                  ExpectDialog<wxMessageDialog>([&](wxMessageDialog& box) {
                      EXPECT_EQ(box.GetMessage(), c.message);
                      EXPECT_EQ(box.GetCaption(), wxString("Tavlin - ") + c.message);
                      EXPECT_EQ(box.GetMessageDialogStyle() & wxICON_MASK, wxICON_ERROR);
                      examples = box.GetExtendedMessage();
                      return wxID_OK;
                  }));
    EXPECT_EQ(examples, c.examples);
    for (const Example& example : c.taken) {
        EXPECT_TRUE(examples.Contains(example.typed)) << example.typed;
        // Taken: no box comes, which would fail the test as unexpected.
        TypeAndLeave(Text(), example.typed);
        EXPECT_EQ(Text()->GetValue(), example.shown) << example.typed;
    }
    // Last: the box takes the desktop's focus from the main window.
    ExpectCaptionWhole(c.message, examples);
}

INSTANTIATE_TEST_SUITE_P(
    TimeAndLength, RefusalExamplesTest,
    testing::Values(
        RefusalCase{"time", "6:60", "Invalid time",
                    "Type a time of day, such as 6:30, 07:30:00, 19:30:00 or 7:30:00 pm.",
                    {{"6:30", "06:30:00"}, {"07:30:00", "07:30:00"}, {"19:30:00", "19:30:00"},
                     {"7:30:00 pm", "19:30:00"}}},
        RefusalCase{"length", "90", "Invalid interval",
                    "Type a length with a unit, such as 90 s, 2 min or 1:30:00.",
                    {{"90 s", "00:01:30"}, {"2 min", "00:02:00"}, {"1:30:00", "01:30:00"}}}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.what); });

}  // namespace
