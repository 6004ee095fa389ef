// The slot behind each seam of this folder: the seam's default (logging)
// implementation until another is installed; installing null restores the
// default. Installed implementations are not owned and must outlive their
// installation. Main thread only.
#pragma once

#include <string>

// The default implementations' one log line: "<seam>: <what> (not
// connected yet)", so a call that reaches no real service shows in the log.
void LogSeamStandIn(const char* seam, const std::string& what);

template <class Seam>
class SeamSlot {
public:
    Seam* get() const { return m_current; }
    void set(Seam* impl) { m_current = impl ? impl : &m_default; }

private:
    Seam m_default;
    Seam* m_current = &m_default;
};

// The one slot of a seam, made on first use.
template <class Seam>
SeamSlot<Seam>& seamSlot() {
    static SeamSlot<Seam> slot;
    return slot;
}
