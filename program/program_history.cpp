// The undo history of a program.
#include "program/program_history.h"

#include <cassert>

// Keeps whole copies of the program in a deque, with an index to the current one that Undo and
// Redo merely move. The saved program is a copy of its own, so it can still be matched after its
// step is dropped.
ProgramHistory::ProgramHistory(size_t maxSteps) : m_maxSteps(maxSteps)
{
    Reset(Program(), true);
}

void ProgramHistory::Reset(const Program& current, bool saved)
{
    m_programs.assign(1, current);
    m_current = 0;
    m_saved = saved ? std::optional<Program>(current) : std::nullopt;
}

bool ProgramHistory::Record(const Program& changed)
{
    if (changed == Current())
        return false;
    m_programs.erase(m_programs.begin() + static_cast<std::ptrdiff_t>(m_current) + 1,
                     m_programs.end());
    m_programs.push_back(changed);
    ++m_current;
    // With a bound of 2, a fourth program drops the first, and the index goes from 3 to 2, still
    // on the newest.
    if (m_programs.size() > m_maxSteps + 1) {
        m_programs.pop_front();
        --m_current;
    }
    return true;
}

void ProgramHistory::MarkSaved()
{
    m_saved = Current();
}

const Program& ProgramHistory::Undo()
{
    assert(CanUndo());
    --m_current;
    return Current();
}

const Program& ProgramHistory::Redo()
{
    assert(CanRedo());
    ++m_current;
    return Current();
}
