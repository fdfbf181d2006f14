// The text in which a time value (a clock time or a length) is typed: it
// shows the value's written form and reads what was typed into the value.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <wx/textctrl.h>

class Time_Base;

// The longest start time users commonly type; the editor itself writes
// shorter ones ("23:59:59").
extern const char kLongestStartTimeText[];
// The longest length the editor writes: the largest duration it holds.
extern const char kLongestLengthText[];

// What sets one kind of value text apart from another.
struct ValueTextKind {
    // Its tooltip and accessible name.
    const char* description;
    // The longest text it shows whole, without scrolling.
    const char* longest;
    // The message of the box that refuses an entry ("Invalid time"), which
    // also names the box, and the box's second text: examples of what the
    // text takes.
    const char* invalidMessage;
    const char* invalidExamples;
    // The sentence for a value the timer cannot take, or an empty string.
    std::string (*problem)(uint32_t value);
};

class ValueText : public wxTextCtrl {
public:
    // `value` lives in the panel that owns the text (its parent) and outlives
    // it; `accepted` runs after a valid entry has become the value.
    ValueText(wxWindow* parent, Time_Base& value, const ValueTextKind& kind,
              std::function<void()> accepted);
    ~ValueText() override;

    // Shows the value's written form, and marks a value the timer cannot take.
    void ShowValue();

    // True when the text shows something other than the value's written
    // form: an edit typed but not read yet.
    bool HasPendingEdit() const;
    // Reads the text: a valid entry becomes the value, an invalid one is
    // refused with a message box and the value stays; the text then shows
    // the value again. After a refusal the focus comes back into the text,
    // with the value selected to be typed over: the key that closed the box
    // must not be followed by one that lands on a delete button. Returns
    // false when it refused the text.
    bool Commit();
    // Commits only a pending edit, as a loss of the focus does: reading an
    // unchanged text would report an edit where there was none, and would
    // reduce a start time of 24:00:00 or later from a file to one within the
    // day. Returns false when it refused the text.
    bool CommitPendingEdit();

private:
    void OnEnter(wxCommandEvent& event);
    // Puts the focus back into the text, its value selected, once the focus
    // change that led to the refusal is over.
    void TakeFocusBack();

    Time_Base& m_value;
    const ValueTextKind& m_kind;
    std::function<void()> m_accepted;
    // A command reads the text while it still has the focus; the message
    // box for a bad entry then takes the focus, whose loss must not read the
    // text a second time.
    bool m_committing = false;
};
