// The undo history of a program: the program as it was after each of the
// last changes, which of them is shown, and the program saved in the file.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>

#include "program/program.h"

class ProgramHistory {
public:
    static constexpr size_t kDefaultSteps = 100;

    // Holds the program as it is now, saved, with nothing to undo or redo.
    explicit ProgramHistory(size_t maxSteps = kDefaultSteps);

    // Forgets every step: the program as it is now is the only one, and the
    // saved one when `saved`.
    void Reset(const Program& current, bool saved);

    // Takes the program after a change as a new step, which drops the steps
    // Redo could have brought back and, beyond the bound, the oldest one.
    // A program equal to the current one is no change; returns whether a
    // step was taken.
    bool Record(const Program& changed);

    // The current program is the one in the file.
    void MarkSaved();
    // Whether the current program is the saved one, however it got there: by
    // Undo or Redo, or by changes that brought back the saved values.
    bool IsAtSavedPoint() const { return m_saved && Current() == *m_saved; }

    bool CanUndo() const { return m_current > 0; }
    bool CanRedo() const { return m_current + 1 < m_programs.size(); }
    // Each steps once and returns the program to show; only called when
    // CanUndo or CanRedo holds.
    const Program& Undo();
    const Program& Redo();

    const Program& Current() const { return m_programs[m_current]; }

private:
    size_t m_maxSteps;
    // One more program than steps: the first is the one before them all.
    std::deque<Program> m_programs;
    size_t m_current = 0;
    // Empty when no program has been saved since Reset said there was none.
    std::optional<Program> m_saved;
};
