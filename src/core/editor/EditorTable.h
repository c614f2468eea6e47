#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

namespace kel {

// One entry of the editor table: the window in the slot and its two flags.
struct EditorSlot {
    QPointer<QObject> window;
    bool free = false;     // the window was closed; the slot may be reused
    bool changed = false;  // text altered since it was loaded or last saved
};

// The table of editor windows shared by the whole program. Slots are numbered
// from 1; slot 0 exists but is never used. The table grows one slot at a time
// and never shrinks, so a slot number stays valid for the program's life.
class EditorTable {
public:
    EditorTable() : slots_(1) {}

    // The lowest free slot from 1 upward (taken: its free flag is cleared), or
    // a new slot at the end when none is free.
    int FindFreeSlot();

    int SlotCount() const { return slots_.size() - 1; }  // highest slot number
    bool IsValidSlot(int slot) const { return slot >= 1 && slot < slots_.size(); }
    // A slot whose window is alive and not closed.
    bool IsOpen(int slot) const;
    QList<int> OpenSlots() const;  // increasing order

    EditorSlot& Slot(int slot) { return slots_[slot]; }
    const EditorSlot& Slot(int slot) const { return slots_[slot]; }

    // Marks a slot free after its window closed and forgets its activations.
    void Release(int slot);
    // Exchanges two slots' contents, window and flags together.
    void Exchange(int a, int b);

    // Activation history: the most recently activated open slot, 0 if none.
    void NoteActivated(int slot);
    int MostRecentlyActivated() const;

    int CurrentEditor = 0;        // slot whose text box last had the focus; 0: none
    int LastActivatedEditor = 0;  // slot activated last

private:
    QList<EditorSlot> slots_;
    QList<int> activations_;  // oldest first, each slot at most once
};

}  // namespace kel
